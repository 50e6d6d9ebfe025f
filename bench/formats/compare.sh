#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole processes on a 1920 x 1080 screen-like picture, interleaved round by
# round (bench/rounds.sh), medians:
#   PCX read: orvandel convert in.pcx out.bmp beside pcxtoppm in.pcx > out.ppm
#   TIFF write: orvandel convert in.bmp out.tif beside raw2tiff -c none on the
#   same pixels as raw RGB (both read 6 MB and write an uncompressed TIFF).
# Both sides run through sh -c, as pcxtoppm needs a redirection.
#   bench/formats/compare.sh [BUILD_DIR] [ROUNDS]     (default: build, 20)
#   BEFORE=path/to/orvandel: an earlier build's program as a third command
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=$(realpath "${1:-build}/bin/orvandel")
rounds=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make-screen-image.sh "$work/screen.bmp"
convert "$work/screen.bmp" -depth 8 "rgb:$work/screen.rgb"
"$bin" convert "$work/screen.bmp" "$work/screen.pcx"
# Every run writes new files (the outputs are removed, untimed, before each):
# replacing a file waits for the disk, a new one does not.
# "orvandel --sync" waits for the disk as every write did before.
export PREPARE="rm -f $work/a.bmp $work/b.ppm $work/c.bmp $work/e.bmp $work/a.tif $work/b.tif $work/c.tif $work/e.tif"

before=()
echo "== PCX read, 24 bits"
[ -n "${BEFORE:-}" ] && before=(orvandel-before "sh -c 'exec $BEFORE convert $work/screen.pcx $work/c.bmp'")
bench/rounds.sh "$rounds" \
  orvandel "sh -c 'exec $bin convert $work/screen.pcx $work/a.bmp'" \
  pcxtoppm "sh -c 'exec pcxtoppm $work/screen.pcx > $work/b.ppm'" \
  "orvandel --sync" "sh -c 'exec $bin convert $work/screen.pcx $work/e.bmp --sync'" "${before[@]}"
echo "== TIFF write, uncompressed"
[ -n "${BEFORE:-}" ] && before=(orvandel-before "sh -c 'exec $BEFORE convert $work/screen.bmp $work/c.tif'")
bench/rounds.sh "$rounds" \
  orvandel "sh -c 'exec $bin convert $work/screen.bmp $work/a.tif'" \
  raw2tiff "sh -c 'exec raw2tiff -c none -w 1920 -l 1080 -b 3 -d byte -p rgb $work/screen.rgb $work/b.tif'" \
  "orvandel --sync" "sh -c 'exec $bin convert $work/screen.bmp $work/e.tif --sync'" "${before[@]}"
