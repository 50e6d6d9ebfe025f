#!/usr/bin/env bash
# Desktop capture to a file in a headless Wayland session (1280 x 720), whole
# process, side by side with grim writing the same format (PNG, grim's default),
# and uncompressed: our BMP against grim's PPM (Debian's grim has no JPEG):
#   bench/capture/compare-wayland.sh [BUILD_DIR]     (default: build)
# Goal: orvandel at most 1.5 x grim. The portal's round trip is the cost; the
# second table splits it: grim to PNG is what the portal's back end does (copy
# the screen, encode a PNG, write it), and reading that PNG is what we add
# before writing our own file.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" != "--inside" ]; then
  exec scripts/wayland-session "${1:-build}/bin" "$0" --inside
fi
w=$ORV_WORK
o=$ORV_BIN/orvandel
echo "== desktop to a file"
hyperfine -N --warmup 3 --runs 20 \
  -n "orvandel PNG" "$o capture --desktop -o $w/a.png" \
  -n "orvandel BMP" "$o capture --desktop -o $w/a.bmp" \
  -n "grim PPM" "grim -t ppm $w/b.ppm" \
  -n "grim PNG" "grim $w/b.png" \
  -n "orvandel JPEG q90" "$o capture --desktop -o $w/a.jpg"
echo "== where the time goes"
grim -t png "$w/shot.png"
hyperfine -N --warmup 3 --runs 20 \
  -n "portal back end's part: grim to PNG" "grim -t png $w/c.png" \
  -n "our part: read the PNG, write BMP" "$o convert $w/shot.png $w/d.bmp" \
  -n "our start: --version" "$o --version"
