#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the time of one `orvandel capture --desktop -o FILE` goes, from an
# strace of the few system calls that mark its phases (median of RUNS runs,
# milliseconds; tracing adds a little to every traced call):
#   start       execve to the connect() of the X socket (loading, set-up)
#   connection  connect() to the first shmget (handshake, extension queries)
#   grab        waiting for the server's replies (recvmsg) while strips are read
#   write       write() of the file and its fsync()
#   conversion  the rest, from shmget to the rename: packing, encoding
#   exit        rename to the end: the folder's fsync, unmapping, closing
# Needs a running X display ($DISPLAY). Usage: bench/capture/trace.sh [BUILD_DIR] [EXT] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
ext=${2:-bmp}
runs=${3:-7}
command -v strace >/dev/null || { echo "trace.sh: strace is missing (scripts/deps installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for i in $(seq "$runs"); do
  strace -f -ttt -T -e trace=execve,connect,shmget,recvmsg,write,fsync,rename,exit_group -o "t$i" \
    "$build/bin/orvandel" capture --desktop -o "x.$ext"
  awk '
    function dur(line) { if (match(line, /<[0-9.]+>$/)) return substr(line, RSTART + 1, RLENGTH - 2); return 0 }
    { t = $2 }
    /execve\(/ && !s { s = t }
    /connect\(/ && !c { c = t }
    /shmget\(/ && !g { g = t }
    g && /recvmsg\(/ { grab += dur($0) }
    g && !r && /write\(4,|fsync\(/ { wr += dur($0) }
    /rename\(/ { r = t }
    /exit_group|exited with/ { e = t }
    END { printf "%.1f %.1f %.1f %.1f %.1f %.1f\n", (c - s) * 1000, (g - c) * 1000, grab * 1000, wr * 1000,
          ((r - g) - grab - wr) * 1000, (e - r) * 1000 }' "t$i"
done > phases
echo "capture --desktop -o x.$ext, median of $runs traced runs (ms):"
for col in 1 2 3 4 5 6; do
  name=$(echo start connection grab write conversion exit | cut -d' ' -f$col)
  printf '  %-11s %6s\n' "$name" "$(cut -d' ' -f$col phases | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
done
