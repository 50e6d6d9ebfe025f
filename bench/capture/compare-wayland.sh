#!/usr/bin/env bash
# Desktop capture to a file in a headless Wayland session (1280 x 720), whole
# process, side by side with grim writing the same format (PNG, grim's default),
# and uncompressed: our BMP against grim's PPM (Debian's grim has no JPEG):
#   bench/capture/compare-wayland.sh [BUILD_DIR] [ROUNDS]     (default: build 11)
# Rounds interleave the commands (bench/rounds.sh); medians. Goal: orvandel
# to PNG at most 0.8 x grim to PNG, through the compositor's screen copy (the
# default route where the compositor offers it). The portal's route is timed
# beside it (ORVANDEL_BACKEND=portal); the second table splits its cost.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" != "--inside" ]; then
  exec scripts/wayland-session "${1:-build}/bin" "$0" --inside "${2:-11}" "$(pwd)/bench/rounds.sh"
fi
rounds=$2
rounds_sh=$3
w=$ORV_WORK
o=$ORV_BIN/orvandel
o_portal="env ORVANDEL_BACKEND=portal $o"
# The pixels first: the comparison only counts with the same picture.
"$o" capture --desktop -o "$w/same.png"
grim "$w/same-grim.png"
n=$(compare -metric AE "$w/same.png" "$w/same-grim.png" null: 2>&1 || true)
echo "pixels differing from grim's: $n"
echo "== desktop to a file, $rounds rounds"
bash "$rounds_sh" "$rounds" \
  "grim PNG" "grim $w/b.png" \
  "orvandel PNG" "$o capture --desktop -o $w/a.png" \
  "grim PPM" "grim -t ppm $w/b.ppm" \
  "orvandel BMP" "$o capture --desktop -o $w/a.bmp" \
  "orvandel JPEG q90" "$o capture --desktop -o $w/a.jpg" \
  "orvandel PNG, portal" "$o_portal capture --desktop -o $w/p.png"
ls -l "$w/a.png" "$w/b.png"
echo "== where the portal's time goes"
grim -t png "$w/shot.png"
bash "$rounds_sh" "$rounds" \
  "portal back end's part: grim to PNG" "grim -t png $w/c.png" \
  "our part: read the PNG, write BMP" "$o convert $w/shot.png $w/d.bmp" \
  "our start: --version" "$o --version"
