#!/usr/bin/env bash
# Whole-process resize of a 1920 x 1080 picture, orvandel against ImageMagick,
# at 50 % and 200 % with several filters, side by side in one run.
#   bench/compare-resize.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}/bin/orvandel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make-screen-image.sh "$work/screen.bmp"
for percent in 50 200; do
  for filter in box:Box triangle:Triangle mitchell:Mitchell lanczos3:Lanczos; do
    ours=${filter%%:*} theirs=${filter##*:}
    echo "== $percent % $ours"
    hyperfine -N --warmup 1 --runs 10 \
      -n orvandel "$bin resize $work/screen.bmp $work/a.bmp --percent $percent --filter $ours" \
      -n imagemagick "convert $work/screen.bmp -filter $theirs -resize $percent% $work/b.bmp"
  done
done
