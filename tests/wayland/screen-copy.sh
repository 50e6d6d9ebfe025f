#!/usr/bin/env bash
# End-to-end, run inside scripts/wayland-session: the command line reads the
# screen through the compositor's screen-copy protocol, without Qt, with
# grim's pixels and the portal's; a region and a monitor; and it falls back
# to the portal where the compositor offers no screen copy.
set -euo pipefail
work=$ORV_WORK
o=$ORV_BIN/orvandel
log() { echo "== $*"; }
fail() { log "$*"; exit 1; }
same() { # same pixels in two pictures; grim leaves what no output covers transparent black
  local n
  convert "$1" -alpha off "$work/same-a.ppm"
  convert "$2" -alpha off "$work/same-b.ppm"
  n=$(compare -metric AE "$work/same-a.ppm" "$work/same-b.ppm" null: 2>&1 || true)
  [ "$n" = 0 ] || fail "$1 and $2: $n pixels differ"
}

log "desktop through the screen copy, without Qt"
LD_DEBUG=files timeout 60 "$o" capture --desktop -o "$work/copy.png" 2>"$work/loaded.txt"
grep -q 'orvandel-wayland.so' "$work/loaded.txt" || fail "the Wayland module was not loaded"
! grep -q 'libQt6' "$work/loaded.txt" || fail "Qt was loaded"
grim "$work/grim.png"
same "$work/copy.png" "$work/grim.png"
[ "$(convert "$work/copy.png" -format '%[pixel:p{300,250}]' info:)" = "srgb(32,64,192)" ] ||
  fail "the Wayland window is missing"

log "the portal's route gives the same pixels"
ORVANDEL_BACKEND=portal timeout 60 "$o" capture --desktop -o "$work/portal.bmp"
same "$work/copy.png" "$work/portal.bmp"

log "ORVANDEL_BACKEND=wlr, a region to BMP"
ORVANDEL_BACKEND=wlr timeout 60 "$o" capture --region 90,95,420,310 -o "$work/region.bmp"
grim -g "90,95 420x310" "$work/grim-region.png"
same "$work/region.bmp" "$work/grim-region.png"

log "the portal where the compositor offers no screen copy"
"$ORV_BIN/orv_fake_compositor" fake-0 &
fake=$!
trap 'kill $fake 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/fake-0" ] && break; sleep 0.05; done
WAYLAND_DISPLAY=fake-0 timeout 60 "$o" capture --desktop -o "$work/fallback.png"
same "$work/fallback.png" "$work/grim.png"
if WAYLAND_DISPLAY=fake-0 ORVANDEL_BACKEND=wlr timeout 60 "$o" capture --desktop -o "$work/no.png" 2>"$work/err.txt"; then
  fail "ORVANDEL_BACKEND=wlr captured without the protocol"
fi
grep -q "screen-copy" "$work/err.txt" || fail "the message does not name the protocol: $(cat "$work/err.txt")"
kill $fake

log "a second output: each monitor as grim shows it"
# sway tells its IPC socket to its own children only.
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -1)
export SWAYSOCK
swaymsg create_output >/dev/null
swaymsg output HEADLESS-2 resolution 640x480 position 1280 0 bg '#00a050' solid_color >/dev/null
for _ in $(seq 50); do
  [ "$(grim -o HEADLESS-2 -t ppm - | identify -format '%w' -)" = 640 ] && break
  sleep 0.1
done
timeout 60 "$o" capture --monitor 1 -o "$work/monitor1.png"
grim -o HEADLESS-2 "$work/grim-monitor1.png"
same "$work/monitor1.png" "$work/grim-monitor1.png"
timeout 60 "$o" capture --monitor 0 -o "$work/monitor0.png"
same "$work/monitor0.png" "$work/grim.png"
timeout 60 "$o" capture --desktop -o "$work/both.png"
grim "$work/grim-both.png"
same "$work/both.png" "$work/grim-both.png"
[ "$(identify -format '%wx%h' "$work/both.png")" = 1920x720 ] || fail "the desktop is not both outputs"

log "turned and flipped outputs: their pixels as grim shows them"
# A background with one marked corner, so that every turn and flip differs.
convert -size 640x480 xc:'#00a050' -fill '#c02040' -draw 'rectangle 0,0 159,99' "$work/corner.png"
swaymsg output HEADLESS-2 bg "$work/corner.png" stretch >/dev/null
for transform in 90 180 270 flipped flipped-90; do
  swaymsg output HEADLESS-2 transform $transform >/dev/null
  sleep 0.5
  for _ in $(seq 100); do
    grim -o HEADLESS-2 -t ppm - | convert - -format %c histogram:info:- | grep -q "(192,32,64)" && break
    sleep 0.1
  done
  timeout 60 "$o" capture --monitor 1 -o "$work/turned.png"
  grim -o HEADLESS-2 "$work/grim-turned.png"
  same "$work/turned.png" "$work/grim-turned.png"
  convert "$work/turned.png" -format %c histogram:info:- | grep -q "(192,32,64)" ||
    fail "transform $transform: the marked corner is missing"
done
log "passed"
