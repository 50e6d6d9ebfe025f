#!/usr/bin/env bash
# Start-up time of the windowed program (to its main window shown) and the
# latency from the capture hotkey to the finished file (RepaintTime 0,
# preview off, AutoSave on), beside scrot writing the same screen, on a
# private 1920 x 1080 Xvfb.   bench/app/latency.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=$PWD/${1:-build}/bin/orvandel
runs=${2:-10}
work=$(mktemp -d)
display=:$((RANDOM % 500 + 300))
Xvfb "$display" -screen 0 1920x1080x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
sleep 1

now() { date +%s%N; }
ms() { echo $((($2 - $1) / 1000000)); }

cat >"$work/settings.ini" <<INI
[Software\\Orvandel\\Orvandel\\Input]
RepaintTime=0
[Software\\Orvandel\\Orvandel\\Output]
AskImageName=0
AutoImageName=1
OutputFolder=$work/
Prefix=S-
[Software\\Orvandel\\Orvandel\\General]
Preview=0
AutoSave=1
SaveOnExit=0
INI

echo "run startup_ms hotkey_to_file_ms scrot_ms"
for run in $(seq "$runs"); do
  rm -f "$work"/S-* "$work"/scrot.bmp
  t0=$(now)
  ORVANDEL_CONFIG=$work/settings.ini "$bin" >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name '^Orvandel$' >/dev/null
  t1=$(now)
  sleep 0.3
  t2=$(now)
  xdotool key alt+F12
  until ls "$work"/S-*.BMP >/dev/null 2>&1 && [ "$(stat -c %s "$work"/S-*.BMP)" -ge 6220854 ]; do sleep 0.002; done
  t3=$(now)
  kill $pid; wait $pid 2>/dev/null || true
  t4=$(now)
  scrot -o "$work/scrot.bmp"
  t5=$(now)
  echo "$run $(ms "$t0" "$t1") $(ms "$t2" "$t3") $(ms "$t4" "$t5")"
done
