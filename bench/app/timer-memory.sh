#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resident memory of a long timed run: the windowed program captures a
# 1920 x 1080 Xvfb every 50 ms with AutoSave to automatic names (preview
# off), one capture window per capture, until COUNT files are written. Prints
# the resident size every 100 captures and the peak (the kernel's VmHWM, and
# GNU time's maximum resident set), inside dbus-run-session.
#   bench/app/timer-memory.sh [BUILD_DIR] [COUNT] [FORMAT: 0 BMP, 3 PNG]
set -euo pipefail
if [ -z "${ORV_IN_SESSION:-}" ]; then
  ORV_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/../.."
. bench/app/session.sh
build=$(cd "${1:-build}" && pwd)
count=${2:-1000}
format=${3:-0}
bin=$build/bin/orvandel

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_private_desktop "$work"
mkdir "$work/out"

write_autosave_settings "$work/settings.ini" "$work/out" T- \
  "$(printf 'EnableTimer=1\nFrequency=50\nFrequencyType=3')" "FileFormat=$format"

ORVANDEL_CONFIG=$work/settings.ini /usr/bin/time -f '%M' -o "$work/maxrss" "$bin" >/dev/null 2>&1 &
timepid=$!
sleep 0.5
pid=$(pgrep -P "$timepid" -x orvandel)
start=$(date +%s.%N)
echo "captures rss_mb"
next=100
while :; do
  n=$(find "$work/out" -maxdepth 1 -name 'T-*' | wc -l)
  if [ "$n" -ge "$next" ]; then
    echo "$n $(($(awk '/VmRSS/ {print $2}' "/proc/$pid/status") / 1024))"
    next=$((next + 100))
  fi
  [ "$n" -ge "$count" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "timer-memory.sh: the program ended early" >&2; exit 1; }
  sleep 0.2
done
end=$(date +%s.%N)
hwm=$(($(awk '/VmHWM/ {print $2}' "/proc/$pid/status") / 1024))
kill "$pid"; wait "$timepid" 2>/dev/null || true
echo "peak resident: VmHWM $hwm MB, GNU time maximum $(($(tail -n1 "$work/maxrss") / 1024)) MB;" \
  "$count captures in $(echo "$end - $start" | bc | cut -c1-5) s"
