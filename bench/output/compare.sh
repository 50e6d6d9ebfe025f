#!/bin/sh
# SPDX-License-Identifier: MIT
# Whole-process timings, side by side: orvandel convert writing BMP, JPEG
# (quality 90) and TIFF from a 1920 x 1080 capture, ImageMagick writing the
# same, and cp of a file as large as the TIFF.
# Usage: bench/output/compare.sh [path/to/orvandel]   (needs hyperfine and ImageMagick)
set -eu
ORV=${1:-build/bin/orvandel}
ORV=$(cd "$(dirname "$ORV")" && pwd)/$(basename "$ORV")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# A desktop-like picture: flat windows, title bars and a busy region.
convert -size 1920x1080 xc:'#d4d0c8' \
  -fill '#3a6ea5' -draw 'rectangle 0,0 1919,1079' \
  -fill '#d4d0c8' -draw 'rectangle 120,80 1500,900' \
  -fill '#0a246a' -draw 'rectangle 120,80 1500,104' \
  -fill white -draw 'rectangle 140,130 1480,880' \
  \( -size 600x400 -seed 7 plasma:fractal \) -geometry +800+300 -composite \
  \( -size 1340x300 xc:white -seed 3 +noise Impulse -threshold 60% \) -geometry +140+500 -composite \
  -type TrueColor BMP3:in.bmp
"$ORV" convert in.bmp ref.tif
head -c "$(stat -c %s ref.tif)" /dev/urandom > same-size.tif

hyperfine -N --warmup 3 --runs "${RUNS:-20}" --export-markdown times.md \
  -n "orvandel BMP" "$ORV convert in.bmp o.bmp" \
  -n "ImageMagick BMP" "convert in.bmp -type TrueColor BMP3:m.bmp" \
  -n "orvandel JPEG q90" "$ORV convert in.bmp o.jpg --jpeg-quality 90" \
  -n "ImageMagick JPEG q90" "convert in.bmp -quality 90 m.jpg" \
  -n "orvandel TIFF" "$ORV convert in.bmp o.tif" \
  -n "ImageMagick TIFF" "convert in.bmp -compress none m.tif" \
  -n "cp, TIFF size" "cp same-size.tif c.tif" \
  -n "orvandel --version" "$ORV --version"
cat times.md
