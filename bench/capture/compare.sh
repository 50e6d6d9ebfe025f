#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Grab figures side by side, on a private Xvfb at 1920x1080 and at 3840x2160
# (24-bit depth, 32 bits per pixel) showing a desktop picture:
#  1. in process: the capture component's grab against raw XShmGetImage
#     (1080p only);
#  2. whole processes, timed by hyperfine in one run per screen: orvandel
#     capture to BMP, JPEG (quality 90) and PNG against scrot, ImageMagick
#     import, xwd and orv_xshm_bmp (the smallest XShm-to-BMP program);
#  3. peak memory (maximum resident set, /usr/bin/time -f %M) and file sizes.
# Usage: [SIZES="1920x1080"] bench/capture/compare.sh [BUILD_DIR] [RUNS]
# With ROUNDS=N, only orvandel and scrot to BMP, JPEG and PNG, interleaved
# round by round (bench/rounds.sh), medians: steadier on a loaded machine.
# Files are written in TMPDIR (default /tmp): take a disk folder, not tmpfs, to
# count the disk's part.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
orvandel=$build/bin/orvandel
bench=$build/bin/orv_capture_bench
floor=$build/bin/orv_xshm_bmp
for tool in Xvfb xdpyinfo hyperfine scrot import xwd display convert; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (scripts/deps installs it)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "compare.sh: /usr/bin/time is missing (scripts/deps installs it)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
stop_server() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=
}
trap 'stop_server; rm -rf "$work"' EXIT
cd "$work"
"$here/../make-desktop-image.sh" desktop.png
convert desktop.png -resize 200% desktop-2160.png

# A display number of our own between :40 and :99; -noreset keeps the
# server up between the short-lived clients.
start_server() {
  for _ in $(seq 20); do
    local n=$((40 + RANDOM % 60))
    [ -e /tmp/.X$n-lock ] && continue
    Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp -noreset 2>/dev/null &
    xvfb_pid=$!
    export DISPLAY=:$n
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    xdpyinfo >/dev/null 2>&1 && return 0
    kill "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
  done
  echo "compare.sh: cannot start Xvfb" >&2; exit 1
}

peak() { # label, command...: the median of 5 runs' maximum resident set
  local label=$1; shift
  local kb
  kb=$(for _ in 1 2 3 4 5; do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1; done | sort -n | sed -n 3p)
  printf '| %s | %s MB |\n' "$label" "$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')"
}

for size in ${SIZES:-1920x1080 3840x2160}; do
  start_server "$size"
  picture=desktop.png
  [ "$size" = 3840x2160 ] && picture=desktop-2160.png
  # display sets the root background and exits with status 1 all the same.
  display -window root "$picture" || true

  if [ "$size" = 1920x1080 ] && [ -x "$bench" ]; then
    echo "== In process, display $DISPLAY, $(nproc) cores"
    "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "Benchmark|median"
    echo
  fi

  echo "== Whole process at $size: grab the screen and write a file (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  if [ -n "${ROUNDS:-}" ]; then
    echo "== $size, $ROUNDS rounds interleaved, new files each run (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    PREPARE="rm -f o.bmp o.jpg o.png s.bmp s.jpg s.png" "$here/../rounds.sh" "$ROUNDS" \
      "scrot -o x.bmp" "scrot -o s.bmp" \
      "orvandel capture --desktop -o x.bmp" "$orvandel capture --desktop -o o.bmp" \
      "scrot -q 90 -o x.jpg" "scrot -q 90 -o s.jpg" \
      "orvandel capture --desktop -o x.jpg" "$orvandel capture --desktop -o o.jpg" \
      "scrot -o x.png" "scrot -o s.png" \
      "orvandel capture --desktop -o x.png" "$orvandel capture --desktop -o o.png" \
      "orvandel --sync -o x.png" "$orvandel capture --desktop -o o.png --sync"
    # The rounds removed the files: one more of each for their sizes.
    for x in bmp jpg png; do "$orvandel" capture --desktop -o "o.$x"; done
    scrot -o s.bmp; scrot -q 90 -o s.jpg; scrot -o s.png
    for f in o.bmp o.jpg o.png s.bmp s.jpg s.png; do printf '%-6s %10d bytes\n' "$f" "$(stat -c %s "$f")"; done
    stop_server
    continue
  fi
  floor_run=()
  [ -x "$floor" ] && floor_run=(-n "orv_xshm_bmp x.bmp" "$floor f.bmp")
  # New files each run (removed, untimed, before each), as captures are.
  hyperfine -N --warmup 3 --runs "$runs" --export-markdown "whole-$size.md" \
    --prepare "rm -f o.bmp o.jpg o.png f.bmp s.bmp s.jpg s.png w.xwd i.bmp" \
    -n "orvandel capture --desktop -o x.bmp" "$orvandel capture --desktop -o o.bmp" \
    -n "orvandel capture --desktop -o x.jpg" "$orvandel capture --desktop -o o.jpg" \
    -n "orvandel capture --desktop -o x.png" "$orvandel capture --desktop -o o.png" \
    "${floor_run[@]}" \
    -n "scrot -o x.bmp" "scrot -o s.bmp" \
    -n "scrot -q 90 -o x.jpg" "scrot -q 90 -o s.jpg" \
    -n "scrot -o x.png" "scrot -o s.png" \
    -n "xwd -root -out x.xwd" "xwd -root -silent -out w.xwd" \
    -n "import -window root x.bmp" "import -window root -type TrueColor BMP3:i.bmp" --style basic > "cpu-$size.txt"
  cat "whole-$size.md"
  echo
  echo "CPU (user and system, means):"
  grep -E '^Benchmark|User:' "cpu-$size.txt" | sed -E 's/.*\[User: ([0-9.]+ m?s), System: ([0-9.]+ m?s)\].*/    user \1, system \2/'
  echo
  echo "Peak memory (median of 5) and files:"
  echo "| command | peak resident |"
  echo "| --- | ---: |"
  peak "orvandel capture --desktop -o x.bmp" "$orvandel" capture --desktop -o o.bmp
  peak "orvandel capture --desktop -o x.jpg" "$orvandel" capture --desktop -o o.jpg
  peak "orvandel capture --desktop -o x.png" "$orvandel" capture --desktop -o o.png
  [ -x "$floor" ] && peak "orv_xshm_bmp x.bmp" "$floor" f.bmp
  peak "scrot -o x.bmp" scrot -o s.bmp
  peak "scrot -q 90 -o x.jpg" scrot -q 90 -o s.jpg
  peak "scrot -o x.png" scrot -o s.png
  for f in o.bmp o.jpg o.png s.bmp s.jpg s.png; do printf '%-6s %10d bytes\n' "$f" "$(stat -c %s "$f")"; done
  echo
  stop_server
done
