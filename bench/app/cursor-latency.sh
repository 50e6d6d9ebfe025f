#!/usr/bin/env bash
# Hotkey-to-file latency with and without the mouse cursor drawn into the
# capture (IncludeCursor), in one run on a private 1920 x 1080 Xvfb: desktop
# input, RepaintTime 0, preview off, AutoSave to BMP. The file's arrival is
# the rename that completes it, seen by inotifywait; process start-up of the
# timing tools is the same for both and cancels in the difference.
#   bench/app/cursor-latency.sh [BUILD_DIR] [ROUNDS] [PRESSES]
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/../.."
. bench/app/session.sh
bin=$PWD/${1:-build}/bin/orvandel
rounds=${2:-5}
presses=${3:-10}
work=$(mktemp -d)
display=:$((RANDOM % 500 + 300))
Xvfb "$display" -screen 0 1920x1080x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
sleep 1
xdotool mousemove 700 400

now() { date +%s%N; }

settings() { # $1: 0 or 1
  mkdir -p "$work/out$1"
  write_autosave_settings "$work/settings$1.ini" "$work/out$1" S- "" "" "IncludeCursor=$1"
}
settings 0
settings 1

: >"$work/times0"
: >"$work/times1"
for round in $(seq "$rounds"); do
  for cursor in 0 1; do
    ORVANDEL_CONFIG=$work/settings$cursor.ini "$bin" >/dev/null 2>&1 &
    pid=$!
    xdotool search --sync --onlyvisible --name '^Orvandel$' >/dev/null
    sleep 0.5
    for press in $(seq "$presses"); do
      rm -f "$work/out$cursor"/S-*
      inotifywait -q -q -e moved_to "$work/out$cursor" &
      watcher=$!
      sleep 0.05 # the watch is in place
      t0=$(now)
      xdotool key alt+F12
      wait $watcher
      t1=$(now)
      echo $(((t1 - t0) / 1000)) >>"$work/times$cursor"
      sleep 0.1
    done
    kill $pid
    wait $pid 2>/dev/null || true
  done
done

# Quartiles: the machine may be shared, and the median alone hides that.
quartiles() { sort -n "$1" | awk '{a[NR]=$1} END {printf "%d %d %d %d", a[1], a[int(NR/4)+1], a[int(NR/2)+1], a[int(3*NR/4)+1]}'; }
read -r min0 q10 med0 q30 <<<"$(quartiles "$work/times0")"
read -r min1 q11 med1 q31 <<<"$(quartiles "$work/times1")"
echo "hotkey-to-file latency, $((rounds * presses)) presses each, microseconds: min p25 median p75"
echo "without cursor: $min0 $q10 $med0 $q30"
echo "with cursor:    $min1 $q11 $med1 $q31"
echo "added (median): $((med1 - med0)); (min): $((min1 - min0))"
