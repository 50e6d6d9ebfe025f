#!/usr/bin/env bash
# End-to-end, run inside scripts/wayland-session: a desktop capture in a real
# headless Wayland session goes through the screenshot portal and gives the same
# pixels as grim: sway's background and the native Wayland window on it.
set -euo pipefail
work=$ORV_WORK
log() { echo "== $*"; }

log "ORVANDEL_BACKEND=portal orvandel capture --desktop"
ORVANDEL_BACKEND=portal timeout 60 "$ORV_BIN/orvandel" capture --desktop -o "$work/desktop.bmp"
grim -t ppm "$work/grim.ppm"

size=$(identify -format '%wx%h' "$work/desktop.bmp")
[ "$size" = 1280x720 ] || { log "capture is $size, not 1280x720"; exit 1; }
corner=$(convert "$work/desktop.bmp" -format '%[pixel:p{2,2}]' info:)
middle=$(convert "$work/desktop.bmp" -format '%[pixel:p{300,250}]' info:)
log "background $corner, window $middle"
[ "$corner" = "srgb(255,128,0)" ] || { log "the background is not sway's colour"; exit 1; }
[ "$middle" = "srgb(32,64,192)" ] || { log "the Wayland window is missing"; exit 1; }
differing=$(compare -metric AE "$work/desktop.bmp" "$work/grim.ppm" null: 2>&1 || true)
log "pixels differing from grim: $differing"
[ "$differing" = 0 ] || exit 1
# The portal's temporary file is removed again.
leftover=$(find /tmp -maxdepth 1 -user "$(id -u)" -name '*.png' -newer "$work/sway.conf" 2>/dev/null | head -1)
[ -z "$leftover" ] || { log "the portal's file $leftover was left behind"; exit 1; }
log "passed"
