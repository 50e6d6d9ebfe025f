#!/usr/bin/env bash
# Whole-process resize of a 1920 x 1080 picture, orvandel against libvips
# (`vips resize`, PPM in and out: it reads no BMP) and ImageMagick
# (single-threaded and with its default threads), at 50 % and 200 %, side by
# side in one run. vips joins where it has the same kernel.
#   bench/compare-resize.sh [BUILD_DIR] [RUNS]     (default: build, 10)
#   FILTERS="box mitchell lanczos3" bench/compare-resize.sh    (a subset)
#   SKIP_MAGICK=1: without ImageMagick (its runs take most of the time)
#   PERCENTS=200: only that size (default "50 200")
#   BEFORE=path/to/orvandel: an earlier build's program as one more command
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}/bin/orvandel
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make-screen-image.sh "$work/screen.bmp"
convert "$work/screen.bmp" "$work/screen.ppm"
# Every run writes new files (removed, untimed, before each): replacing a
# file waits for the disk, a new one does not.
# "orvandel --sync" waits for the disk as every write did before.
export PREPARE="rm -f $work/a.bmp $work/b.bmp $work/c.bmp $work/d.bmp $work/e.bmp $work/v.ppm"
# ours:ImageMagick's:vips's kernel (none where vips has no such kernel)
all="box:Box:nearest triangle:Triangle:linear hermite:Hermite: bell:Quadratic: spline:Cubic:
lanczos3:Lanczos:lanczos3 mitchell:Mitchell:mitchell"
for percent in ${PERCENTS:-50 200}; do
  scale=$(awk "BEGIN { print $percent / 100 }")
  for filter in $all; do
    IFS=: read -r ours theirs kernel <<< "$filter"
    if [ -n "${FILTERS:-}" ] && [[ " $FILTERS " != *" $ours "* ]]; then continue; fi
    vips=()
    if [ -n "$kernel" ]; then
      vips=(vips "vips resize $work/screen.ppm $work/v.ppm $scale --kernel $kernel")
    fi
    before=()
    if [ -n "${BEFORE:-}" ]; then
      before=(orvandel-before "$BEFORE resize $work/screen.bmp $work/d.bmp --percent $percent --filter $ours")
    fi
    magick=()
    if [ -z "${SKIP_MAGICK:-}" ]; then
      magick=(imagemagick-1-thread "env MAGICK_THREAD_LIMIT=1 convert $work/screen.bmp -filter $theirs -resize $percent% $work/b.bmp"
        imagemagick "convert $work/screen.bmp -filter $theirs -resize $percent% $work/c.bmp")
    fi
    echo "== $percent % $ours"
    bench/rounds.sh "$runs" \
      orvandel "$bin resize $work/screen.bmp $work/a.bmp --percent $percent --filter $ours" \
      "${vips[@]}" "orvandel --sync" "$bin resize $work/screen.bmp $work/e.bmp --percent $percent --filter $ours --sync" \
      "${before[@]}" "${magick[@]}"
  done
done
