#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# PNG figures side by side, whole processes timed by hyperfine:
#  1. capture: orvandel capture --desktop -o x.png against scrot and
#     ImageMagick import on a private 1920x1080x24 Xvfb showing a desktop
#     picture (gradient, windows, text, a photo-like landscape);
#  2. convert: a 1080p BMP of that desktop to PNG against pnmtopng and
#     ImageMagick convert.
# File sizes follow each table. Usage: bench/png/compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
orvandel=$build/bin/orvandel
for tool in Xvfb xdpyinfo hyperfine scrot import display pnmtopng bmptopnm; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (scripts/deps installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

"$here/../make-desktop-image.sh" desktop.png
"$orvandel" convert desktop.png desktop.bmp

# A display number of our own between :40 and :99, so that other servers on
# the machine are never touched; -noreset keeps it up between the clients.
for _ in $(seq 20); do
  n=$((40 + RANDOM % 60))
  [ -e /tmp/.X$n-lock ] && continue
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null &
  xvfb_pid=$!
  export DISPLAY=:$n
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  xdpyinfo >/dev/null 2>&1 && break
  kill "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
done
[ -n "$xvfb_pid" ] || { echo "compare.sh: cannot start Xvfb" >&2; exit 1; }
# display sets the root background and exits with status 1 all the same.
display -window root desktop.png || true

sizes() {
  for f in "$@"; do printf '%-28s %8d bytes\n' "$f" "$(stat -c %s "$f")"; done
}

echo "== Grab the 1920x1080 desktop and write a PNG ($(nproc) cores)"
hyperfine -N --warmup 3 --runs "$runs" --export-markdown capture.md \
  -n "orvandel capture --desktop -o x.png" "$orvandel capture --desktop -o orvandel.png" \
  -n "scrot x.png" "scrot -o scrot.png" \
  -n "import -window root x.png" "import -window root import.png" >/dev/null
cat capture.md
sizes orvandel.png scrot.png import.png
"$orvandel" capture --desktop -o orvandel-9.png --png-level 9
sizes orvandel-9.png

echo
echo "== Convert the 1080p desktop BMP to PNG"
hyperfine -N --warmup 3 --runs "$runs" --export-markdown convert.md \
  -n "orvandel convert x.bmp x.png" "$orvandel convert desktop.bmp c-orvandel.png" \
  -n "bmptopnm x.bmp | pnmtopng > x.png" "sh -c 'bmptopnm desktop.bmp 2>/dev/null | pnmtopng > c-pnmtopng.png'" \
  -n "convert x.bmp x.png" "convert desktop.bmp c-magick.png" >/dev/null
cat convert.md
sizes c-orvandel.png c-pnmtopng.png c-magick.png
