#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hotkey to finished file of the windowed program (RepaintTime 0, preview
# off, AutoSave to automatic BMP names) on a private 1920 x 1080 Xvfb showing
# a desktop picture: the first capture after start and the warm ones after it,
# beside scrot writing the same screen as a BMP (whole process, hyperfine).
# Runs inside dbus-run-session, as a desktop session would.
#   bench/app/capture-latency.sh [BUILD_DIR] [RUNS] [WARM_PRESSES]
set -euo pipefail
if [ -z "${ORV_IN_SESSION:-}" ]; then
  ORV_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/../.."
. bench/app/session.sh
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
warm=${3:-5}
bin=$build/bin/orvandel
latency=$build/bin/capture_latency
for tool in Xvfb hyperfine scrot xdotool display; do
  command -v "$tool" >/dev/null || { echo "capture-latency.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_private_desktop "$work"

write_autosave_settings "$work/settings.ini" "$work/out" S-

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: >"$work/first"
: >"$work/warm"
for _ in $(seq "$runs"); do
  rm -rf "$work/out"; mkdir "$work/out"
  ORVANDEL_CONFIG=$work/settings.ini "$bin" >/dev/null 2>&1 &
  pid=$!
  # Only readiness here; start-up itself is timed by startup.sh.
  xdotool search --sync --onlyvisible --name '^Orvandel$' >/dev/null
  sleep 0.5
  "$latency" "$work/out" S- $((warm + 1)) 300 >"$work/times"
  head -n1 "$work/times" >>"$work/first"
  tail -n +2 "$work/times" >>"$work/warm"
  kill "$pid"; wait "$pid" 2>/dev/null || true
done

cd "$work"
hyperfine -N --warmup 3 --runs "$((runs * 3))" --export-json scrot.json "scrot -o $work/scrot.bmp" >/dev/null
scrot=$(python3 -c 'import json; print(round(json.load(open("scrot.json"))["results"][0]["median"] * 1000, 1))')
first=$(median <"$work/first")
warmed=$(median <"$work/warm")
echo "hotkey to finished BMP, median of $runs runs ($((runs * warm)) warm captures), display $DISPLAY"
printf '%-28s %8s ms\n' "scrot -o shot.bmp" "$scrot"
printf '%-28s %8s ms  (%s x scrot)\n' "orvandel, first capture" "$first" "$(echo "scale=2; $first / $scrot" | bc)"
printf '%-28s %8s ms  (%s x scrot)\n' "orvandel, warm capture" "$warmed" "$(echo "scale=2; $warmed / $scrot" | bc)"
