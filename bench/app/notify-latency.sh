#!/usr/bin/env bash
# Hotkey-to-file latency with and without the notification after each
# capture, in one run, on a private 1920 x 1080 Xvfb and a private session bus
# with a notification server of our own (orv_desktop_witness), which also
# stamps when each file appears and when each notification arrives.
#   bench/app/notify-latency.sh [BUILD_DIR] [ROUNDS] [SHOTS]
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/app/session.sh
if [ -z "${ORV_IN_PRIVATE_BUS:-}" ]; then
  ORV_IN_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
build=$PWD/${1:-build}
rounds=${2:-5}
shots=${3:-10}
bin=$build/bin/orvandel
witness=$build/bin/orv_desktop_witness
work=$(mktemp -d)
display=:$((RANDOM % 500 + 300))
Xvfb "$display" -screen 0 1920x1080x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb ${wpid:-} 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$work
chmod 700 "$work"
mkdir "$work/out"
sleep 1

"$witness" "$work/out" >"$work/witness.log" &
wpid=$!
until grep -q ready "$work/witness.log"; do sleep 0.05; done

now() { date +%s%N; }
# Read with builtins only: a poll that forks would take the CPU it measures.
declare -a seen_file seen_notify
scan() {
  local line
  seen_file=() seen_notify=()
  while read -r line; do
    case $line in
      file\ *) seen_file+=("${line#file }") ;;
      notify\ *) seen_notify+=("${line#notify }") ;;
    esac
  done <"$work/witness.log"
}
count() { scan; if [ "$1" = file ]; then echo ${#seen_file[@]}; else echo ${#seen_notify[@]}; fi; }
stamp() { scan; if [ "$1" = file ]; then echo "${seen_file[$2 - 1]}"; else echo "${seen_notify[$2 - 1]}"; fi; }

echo "mode shot hotkey_to_file_ms file_to_notification_ms"
for round in $(seq "$rounds"); do
  for mode in on off; do
    write_autosave_settings "$work/settings.ini" "$work/out" S- "" "" \
      "NotifyOnCapture=$([ $mode = on ] && echo 1 || echo 0)"
    ORVANDEL_CONFIG=$work/settings.ini "$bin" >/dev/null 2>&1 &
    pid=$!
    xdotool search --sync --onlyvisible --name '^Orvandel$' >/dev/null
    sleep 0.5
    for shot in $(seq "$shots"); do
      files=$(count file)
      notes=$(count notify)
      t0=$(now)
      xdotool key alt+F12
      until scan; [ ${#seen_file[@]} -gt "$files" ]; do sleep 0.002; done
      f=$(stamp file $((files + 1)))
      n=-
      if [ $mode = on ]; then
        until scan; [ ${#seen_notify[@]} -gt "$notes" ]; do sleep 0.002; done
        n=$(awk -v a="$f" -v b="$(stamp notify $((notes + 1)))" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')
      fi
      echo "$mode $shot $(awk -v a="$t0" -v b="$f" 'BEGIN { printf "%.2f", (b - a) / 1e6 }') $n"
      rm -f "$work"/out/S-*
      sleep 0.2
    done
    kill $pid; wait $pid 2>/dev/null || true
  done
done | tee "$work/results"
median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) printf "%.2f (%d shots)", a[int((NR + 1) / 2)], NR }'; }
for mode in on off; do
  echo "median hotkey_to_file_ms $mode: $(awk -v m=$mode '$1 == m { print $3 }' "$work/results" | median)"
done
echo "median file_to_notification_ms: $(awk '$1 == "on" { print $4 }' "$work/results" | median)"
# The same cost in process, free of the shell's and the X server's noise.
"$build/bin/orv_notify_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
