#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process times of `orvandel effect` beside ImageMagick's nearest
# equivalents on the same 1920 x 1080 24-bit BMP, with hyperfine.
# Usage: bench/effects/compare.sh [path/to/orvandel] [runs]
set -euo pipefail

orvandel=${1:-build/bin/orvandel}
runs=${2:-10}
command -v hyperfine >/dev/null || { echo "compare.sh: hyperfine is needed" >&2; exit 1; }
command -v convert >/dev/null || { echo "compare.sh: ImageMagick's convert is needed" >&2; exit 1; }
[ -x "$orvandel" ] || { echo "compare.sh: no program at $orvandel" >&2; exit 1; }
orvandel=$(realpath "$orvandel")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 1920x1080 -seed 7 plasma:fractal -type TrueColor BMP3:in.bmp

# Name, then the two command lines; slider values as the effect browser at 50 %.
pairs=(
  "read and write (no effect)|$orvandel convert in.bmp out.bmp|convert in.bmp BMP3:im.bmp"
  "invert / -negate|$orvandel effect invert in.bmp out.bmp|convert in.bmp -negate BMP3:im.bmp"
  "grayscale / -colorspace Gray|$orvandel effect grayscale in.bmp out.bmp|convert in.bmp -colorspace Gray -type TrueColor BMP3:im.bmp"
  "gaussian-blur one pass / -blur 0x3|$orvandel effect gaussian-blur 0 in.bmp out.bmp|convert in.bmp -blur 0x3 BMP3:im.bmp"
  "gaussian-blur slider 10 (11 passes) / -blur 0x3|$orvandel effect gaussian-blur --slider 10 in.bmp out.bmp|convert in.bmp -blur 0x3 BMP3:im.bmp"
  "emboss one run / -emboss 1|$orvandel effect emboss 1 in.bmp out.bmp|convert in.bmp -emboss 1 BMP3:im.bmp"
  "fisheye slider 50 / -implode 0.5|$orvandel effect fisheye --slider 50 in.bmp out.bmp|convert in.bmp -implode 0.5 BMP3:im.bmp"
  "twist slider 50 / -swirl 180|$orvandel effect twist --slider 50 in.bmp out.bmp|convert in.bmp -swirl 180 BMP3:im.bmp"
)

echo "| effect | orvandel (ms) | ImageMagick (ms) | ratio |"
echo "| --- | ---: | ---: | ---: |"
for pair in "${pairs[@]}"; do
  IFS='|' read -r name ours theirs <<<"$pair"
  hyperfine --style none --warmup 2 --runs "$runs" --export-json times.json "$ours" "$theirs" >/dev/null
  read -r a b < <(python3 -c '
import json, sys
r = json.load(open("times.json"))["results"]
print(" ".join("%.1f" % (x["median"] * 1000) for x in r))')
  printf '| %s | %s | %s | %s |\n' "$name" "$a" "$b" "$(python3 -c "print('%.2f' % ($a / $b))")"
done
