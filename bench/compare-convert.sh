#!/usr/bin/env bash
# Whole-process times, side by side in one run, of orvandel convert against
# cjpeg and ImageMagick on a 1920 x 1080 screen-like picture.
#   bench/compare-convert.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/bin/orvandel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench/make-screen-image.sh "$work/screen.bmp"
echo "== BMP to JPEG, quality 90"
hyperfine -N --warmup 3 --runs 30 \
  -n orvandel "$bin convert $work/screen.bmp $work/a.jpg --jpeg-quality 90" \
  -n cjpeg "cjpeg -quality 90 -outfile $work/b.jpg $work/screen.bmp" \
  -n imagemagick "convert $work/screen.bmp -quality 90 $work/c.jpg"
echo "== BMP read and write"
hyperfine -N --warmup 3 --runs 30 \
  -n orvandel "$bin convert $work/screen.bmp $work/a.bmp" \
  -n imagemagick "convert $work/screen.bmp BMP3:$work/c.bmp"
