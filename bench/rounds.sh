#!/usr/bin/env bash
# Times whole commands interleaved: every round runs each command once
# (hyperfine -N, no shell), so load that drifts during the run slows all of
# them alike. Prints median wall and CPU (user + system) per command and the
# ratio of each median wall to the first command's.
#   [PREPARE="rm -f OUT..."] bench/rounds.sh ROUNDS NAME COMMAND [NAME COMMAND ...]
# PREPARE runs, untimed, before every run of every command: removing the
# outputs makes each run write new files, as a capture does.
set -euo pipefail
rounds=$1
shift
args=()
while [ $# -ge 2 ]; do
  args+=(-n "$1" "$2")
  shift 2
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
prepare=()
[ -z "${PREPARE:-}" ] || prepare=(--prepare "$PREPARE")
hyperfine -N --runs 1 --style none "${prepare[@]}" "${args[@]}" > /dev/null # warm-up round
for ((i = 0; i < rounds; i++)); do
  hyperfine -N --runs 1 --style none "${prepare[@]}" --export-json "$out/$i.json" "${args[@]}" > /dev/null
done
python3 - "$out" <<'PY'
import json, os, statistics, sys
wall, cpu, order = {}, {}, []
for f in sorted(os.listdir(sys.argv[1])):
    for r in json.load(open(os.path.join(sys.argv[1], f)))["results"]:
        name = r["command"]
        if name not in wall:
            order.append(name)
        wall.setdefault(name, []).extend(r["times"])
        cpu.setdefault(name, []).append(r["user"] + r["system"])
first = statistics.median(wall[order[0]])
print(f"| command | median wall ms | median CPU ms | wall / {order[0]} |")
print("| --- | ---: | ---: | ---: |")
for name in order:
    w = statistics.median(wall[name])
    print(f"| {name} | {w * 1000:.1f} | {statistics.median(cpu[name]) * 1000:.1f} | {w / first:.2f} |")
PY
