#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole processes writing and reading 1920 x 1080 PCX files: orvandel
# convert beside netpbm (ppmtopcx, pcxtoppm) and ImageMagick convert, in one
# run so that the ratios hold on a noisy machine. Prints a Markdown table of
# median wall times.
#
#   bench/pcx/compare.sh [ORVANDEL] [RUNS]
#
# Needs ImageMagick, netpbm and python3.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
orvandel=$(realpath "${1:-$here/../../build/bin/orvandel}")
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A desktop-like frame: wallpaper gradient, a window with a title bar and
# anti-aliased text, a side panel. And a photo-like frame without flat areas.
text=$(head -c 6000 /usr/share/common-licenses/GPL-3 | tr -d '%\\@')
convert -size 1920x1080 gradient:'#4c566a-#2e3440' \
  -fill '#eceff4' -draw 'rectangle 120,240 1400,1000' \
  -fill '#5e81ac' -draw 'rectangle 120,240 1400,270' \
  -fill '#d8dee9' -draw 'rectangle 1500,100 1850,900' \
  -font DejaVu-Sans -pointsize 13 -fill '#202020' -annotate +140+300 "$text" \
  -type TrueColor BMP3:screen24.bmp
convert -size 1920x1080 -seed 7 plasma:fractal -blur 0x1 -type TrueColor BMP3:photo24.bmp
for kind in screen photo; do
  convert "${kind}24.bmp" -dither None -colors 256 -type Palette BMP3:"${kind}8.bmp"
  convert "${kind}24.bmp" "${kind}24.ppm"
  convert "${kind}8.bmp" -type TrueColor "${kind}8.ppm"
  "$orvandel" convert "${kind}24.bmp" "${kind}24.pcx"
  "$orvandel" convert "${kind}8.bmp" "${kind}8.pcx"
done

# The three commands of a row run in turn, run after run, so that a machine
# whose speed drifts slows them alike; medians of wall time in ms.
row() { # label, then the three commands
  local label=$1
  shift
  : > times.txt
  for ((i = 0; i < runs + 2; i++)); do
    for c in 0 1 2; do
      local cmd=${@:c+1:1}
      local start end
      start=$(date +%s%N)
      sh -c "exec $cmd" > /dev/null
      end=$(date +%s%N)
      if ((i >= 2)); then echo "$c $(((end - start) / 1000))" >> times.txt; fi
    done
  done
  python3 - "$label" <<'PY'
import statistics, sys
t = {0: [], 1: [], 2: []}
for line in open("times.txt"):
    c, us = line.split()
    t[int(c)].append(int(us) / 1000)
ms = [statistics.median(t[c]) for c in range(3)]
print(f"| {sys.argv[1]} | {ms[0]:.0f} | {ms[1]:.0f} | {ms[2]:.0f} | {ms[1] / ms[0]:.2f} | {ms[2] / ms[0]:.2f} |")
PY
}

echo "| task (1920 x 1080) | orvandel ms | netpbm ms | ImageMagick ms | netpbm / orvandel | ImageMagick / orvandel |"
echo "| --- | ---: | ---: | ---: | ---: | ---: |"
row "start-up only (print the version)" "$orvandel --version" "pcxtoppm -version 2>&1" "convert -version"
for kind in screen photo; do
  for bits in 24 8; do
    flag=$([ "$bits" = 24 ] && echo -24bit || echo -8bit)
    type=$([ "$bits" = 24 ] && echo TrueColor || echo Palette)
    row "write $bits-bit PCX, $kind" \
      "$orvandel convert ${kind}${bits}.bmp out.pcx" \
      "ppmtopcx -quiet $flag ${kind}${bits}.ppm > out-n.pcx" \
      "convert ${kind}${bits}.bmp -type $type out-m.pcx"
    row "read $bits-bit PCX, $kind" \
      "$orvandel convert ${kind}${bits}.pcx out.bmp" \
      "pcxtoppm -quiet ${kind}${bits}.pcx > out-n.ppm" \
      "convert ${kind}${bits}.pcx out-m.bmp"
  done
done
