#!/usr/bin/env bash
# Draws a 1920 x 1080 screen-like test picture (desktop gradient, windows,
# title bars, text, flat areas) as a 24-bit BMP: make-screen-image.sh OUT.bmp
set -euo pipefail
out=${1:?usage: make-screen-image.sh OUT.bmp}
convert -size 1920x1080 gradient:'#2a5d8f'-'#0c1f33' \
  -fill '#f0f0f0' -draw "rectangle 120,90 1100,760" \
  -fill '#3c6eb4' -draw "rectangle 120,90 1100,122" \
  -fill white -font DejaVu-Sans -pointsize 16 -annotate +132+112 'Document - Editor' \
  -fill '#202020' -pointsize 14 \
  -annotate +140+160 'The quick brown fox jumps over the lazy dog. 0123456789' \
  -annotate +140+184 'Screen captures mix flat colours, sharp text and gradients.' \
  -fill '#ffffff' -draw "rectangle 700,300 1800,1000" \
  -fill '#6a8f3c' -draw "rectangle 700,300 1800,332" \
  -fill '#e8b020' -draw "circle 1250,650 1250,900" \
  -fill '#303030' -draw "rectangle 0,1040 1920,1080" \
  -type TrueColor BMP3:"$out"
