#!/usr/bin/env bash
# End-to-end: a desktop capture in a real headless Wayland session goes through
# the screenshot portal and gives the same pixels as grim.
#
#   desktop-capture.sh BIN_DIR [WORK_DIR]
#
# Starts sway (headless, pixman), pipewire, xdg-desktop-portal-wlr and
# xdg-desktop-portal inside a private dbus-run-session, shows a native Wayland
# window (foot) over sway's solid background, runs
# `orvandel capture --desktop -o desktop.bmp` and compares it with grim's grab.
# sway will not run as root, so root runs the session as the user orvandel-wl.
# Exit 77 (skipped, with the reason) when the Wayland packages are missing.
set -euo pipefail

bin=$(cd "${1:?usage: desktop-capture.sh BIN_DIR [WORK_DIR]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
user=orvandel-wl

if [ "${2:-}" != "--inside" ]; then
  for tool in sway pipewire grim foot dbus-run-session compare \
              /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed; scripts/deps-wayland installs the Wayland test packages"
      exit 77
    fi
  done
  if [ ! -e /usr/share/xdg-desktop-portal/portals/gtk.portal ]; then
    echo "SKIPPED: xdg-desktop-portal-gtk is not installed (without it the portal offers no Screenshot)"
    exit 77
  fi
  work=$(mktemp -d /tmp/orv-wayland.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  # A copy of the program the session's user can read, wherever the build lives.
  mkdir "$work/bin"
  cp "$bin"/orvandel "$bin"/orvandel-gui.so "$work/bin/"
  cp "$bin"/orvandel-codecs.so "$work/bin/" 2>/dev/null || true
  cp "$0" "$work/desktop-capture.sh"
  chmod -R a+rX "$work"
  run=()
  as=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    id "$user" >/dev/null 2>&1 || useradd -m "$user"
    chown -R "$user" "$work"
    run=(runuser -u "$user" --)
    as=$user
  fi
  status=0
  # A clean environment: no DISPLAY, no desktop bus of the caller's.
  "${run[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$(getent passwd "$as" | cut -d: -f6)" \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    dbus-run-session -- bash "$work/desktop-capture.sh" "$work/bin" --inside "$work" \
    2>"$work/session.log" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "== the session's messages:"; cat "$work/session.log"
    for f in "$work"/*.log; do echo "== $f"; tail -20 "$f"; done
  fi
  exit $status
fi

# ---- inside the private session bus, as the unprivileged user ----
work=$3
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman XDG_CURRENT_DESKTOP=sway
unset DISPLAY WAYLAND_DISPLAY
cat > "$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x720
output * bg #ff8000 solid_color
default_border none
for_window [app_id="foot"] floating enable, resize set 400 300, move position 100 100
CONF

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT
log() { echo "== $*"; }

sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-[0-9] 2>/dev/null | head -1 || true)
  [ -n "$socket" ] && break
  sleep 0.1
done
if [ -z "${socket:-}" ]; then
  log "sway did not start"; cat "$work/sway.log"; exit 1
fi
export WAYLAND_DISPLAY=$socket
# sway's own XWayland sets DISPLAY for its children only; this test is the
# Wayland-only case, where grabs can only take the portal.

pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
sleep 0.5
/usr/libexec/xdg-desktop-portal-wlr >"$work/portal-wlr.log" 2>&1 &
pids+=($!)
sleep 0.5
/usr/libexec/xdg-desktop-portal -r >"$work/portal.log" 2>&1 &
pids+=($!)

# A native Wayland window with a colour of its own over the background.
foot -o colors.background=2040c0 -o cursor.color="2040c0 2040c0" sleep 600 >"$work/foot.log" 2>&1 &
pids+=($!)

# Wait until the portal answers and the window is on the screen.
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
     org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.Screenshot string:version >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done
for _ in $(seq 100); do
  grim -t ppm "$work/probe.ppm" 2>/dev/null &&
    [ "$(convert "$work/probe.ppm" -format '%[pixel:p{300,250}]' info:)" = "srgb(32,64,192)" ] && break
  sleep 0.1
done

log "orvandel capture --desktop"
"$1/orvandel" capture --desktop -o "$work/desktop.bmp"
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
