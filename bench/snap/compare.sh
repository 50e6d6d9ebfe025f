#!/usr/bin/env bash
# The snap overlay against flameshot's (its daemon running), warm, in one run
# on a private 1920 x 1080 Xvfb with openbox inside one dbus-run-session,
# rounds interleaved, medians (bench/snap/SnapLatency.cpp):
#   - a launcher's command to the overlay's MapNotify: `orvandel snap --running`
#     against `flameshot gui`;
#   - the snap hotkey (XTest) to MapNotify, for the program's own path;
#   - Enter on a 1000 x 800 selection to a PNG of that size from `xclip`.
#   bench/snap/compare.sh [BUILD_DIR] [ROUNDS]
# flameshot is installed from Debian for this benchmark when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
abs() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
bin=$(abs "${1:-build}")/bin
rounds=${2:-15}
if [ -z "${ORV_SNAP_INNER:-}" ]; then
  for tool in flameshot xclip openbox xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null && continue
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    pkg=$tool; [ "$tool" = xvfb-run ] && pkg=xvfb; [ "$tool" = dbus-run-session ] && pkg=dbus-bin
    $sudo apt-get install -y --no-install-recommends "$pkg" >/dev/null
  done
  export ORV_SNAP_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension MIT-SHM" dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/out"
chmod 700 "$XDG_RUNTIME_DIR"
# The window manager binds Print itself; the snap hotkey gets a free key.
export ORVANDEL_CONFIG=$work/settings.ini
printf '[Software\\Orvandel\\Orvandel\\Input]\nHideOnCapture=0\n[Software\\Orvandel\\Orvandel\\Output]\nOutputFolder=%s/\n[Software\\Orvandel\\Orvandel\\General]\nSnapHotKey=Shift+Alt+F10\nNotifyOnCapture=0\n' \
  "$work/out" >"$ORVANDEL_CONFIG"

openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
# A busy picture on the screen, as a desktop has.
"$bin/orvandel" convert "$PWD/tests/data/pictures/f.png" "$work/back.png" >/dev/null 2>&1 || true
"$bin/orvandel" >/dev/null 2>&1 & pids+=($!)
flameshot >/dev/null 2>&1 & pids+=($!)
sleep 4
# The main window out of the way: a snap hides a shown window first.
xdotool search --onlyvisible --name '^Orvandel$' windowminimize >/dev/null 2>&1 || true
sleep 1

lat=$bin/snap_latency
# Warm-up, unmeasured.
"$lat" map 2 "$bin/orvandel" snap --running >/dev/null
"$lat" map 2 flameshot gui >/dev/null
: >"$work/ours"; : >"$work/peer"; : >"$work/key"
for _ in $(seq "$rounds"); do
  "$lat" map 1 "$bin/orvandel" snap --running >>"$work/ours"
  "$lat" map 1 flameshot gui >>"$work/peer"
  "$lat" key 1 Shift_L Alt_L F10 >>"$work/key"
done
"$lat" clip "$rounds" "$bin/orvandel" snap --running >"$work/clip"

median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ours=$(median "$work/ours") peer=$(median "$work/peer") key=$(median "$work/key") clip=$(median "$work/clip")
printf '%d rounds, medians in ms\n' "$rounds"
printf 'orvandel snap --running to MapNotify   %8.1f\n' "$ours"
printf 'flameshot gui to MapNotify             %8.1f\n' "$peer"
printf 'ratio (goal <= 0.5)                    %8.2f\n' "$(echo "$ours / $peer" | bc -l)"
printf 'snap hotkey to MapNotify               %8.1f\n' "$key"
printf 'Enter to 1000 x 800 PNG from xclip     %8.1f   (goal <= 150)\n' "$clip"
