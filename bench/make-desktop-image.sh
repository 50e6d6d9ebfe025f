#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A 1920 x 1080 desktop as people capture it: the screen-like picture of
# make-screen-image.sh (gradient, windows, text) with a photo-like fractal
# landscape in one window. Usage: make-desktop-image.sh OUT.png
set -euo pipefail
out=${1:?usage: make-desktop-image.sh OUT.png}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$here/make-screen-image.sh" "$tmp/screen.bmp"
# A fixed seed keeps the "photo" the same from run to run.
convert -seed 17 -size 640x420 plasma:'#3a6a2a'-'#b0c8e8' -blur 0x1 "$tmp/photo.png"
convert "$tmp/screen.bmp" "$tmp/photo.png" -geometry +140+220 -composite \
  -fill '#202020' -font DejaVu-Sans -pointsize 13 \
  -annotate +720+360 'Name            Size     Modified' \
  -annotate +720+384 'holiday-01.jpg  2.4 MB   yesterday' \
  -annotate +720+408 'notes.txt       3 KB     last week' \
  -type TrueColor PNG24:"$out"
