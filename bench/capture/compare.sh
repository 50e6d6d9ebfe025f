#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Grab figures side by side on a private Xvfb at 1920x1080x24:
#  1. in process: the capture component's grab against raw XShmGetImage;
#  2. whole processes writing the same 24-bit BMP of the screen:
#     orvandel capture, scrot and ImageMagick import.
# Usage: bench/capture/compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
orvandel=$build/bin/orvandel
bench=$build/bin/orv_capture_bench
for tool in Xvfb hyperfine scrot import; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (scripts/deps installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server must not restart between the short-lived clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
# The screen stays black: a BMP is written uncompressed, so the content
# does not change the work.

echo "== In process, display $DISPLAY, $(nproc) cores"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "Benchmark|median"

echo
echo "== Whole process: grab the screen and write a 24-bit BMP"
cd "$work"
hyperfine -N --warmup 3 --runs "$runs" --export-markdown "$work/whole.md" \
  -n "orvandel capture --desktop -o shot.bmp" "$orvandel capture --desktop -o shot.bmp" \
  -n "scrot -o shot.bmp" "scrot -o shot-scrot.bmp" \
  -n "import -window root shot.bmp" "import -window root -type TrueColor BMP3:shot-im.bmp"
cat "$work/whole.md"
