#!/usr/bin/env bash
# Start-up of the windowed program beside the smallest Qt Widgets program:
# the time from starting each to its window's MapNotify (bench/app/MapWait.cpp)
# and the CPU time it used, with a fresh settings folder, on a private
# 1920 x 1080 Xvfb inside one dbus-run-session, runs interleaved, medians.
#   bench/app/startup.sh [BUILD_DIR] [RUNS] [EARLIER_BUILD_DIR]
# With EARLIER_BUILD_DIR, that build's program is timed in the same runs too.
set -euo pipefail
cd "$(dirname "$0")/../.."
abs() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
bin=$(abs "${1:-build}")/bin
runs=${2:-40}
earlier=${3:+$(abs "$3")/bin}
if [ -z "${ORV_STARTUP_INNER:-}" ]; then
  export ORV_STARTUP_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension MIT-SHM" dbus-run-session -- "$0" "$@" 2>/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh user: no settings file, no caches of earlier runs.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset ORVANDEL_CONFIG QT_QPA_PLATFORM

one() { # wall and CPU milliseconds to the window's map
  rm -rf "$XDG_CONFIG_HOME/Orvandel"
  "$bin/map_wait" "$@" 2>>"$work/stderr"
}
# One start of each first, unmeasured, so that both find their files cached.
one "$bin/orvandel" >/dev/null
one "$bin/trivial_qt_window" >/dev/null
[ -z "$earlier" ] || one "$earlier/orvandel" >/dev/null

: >"$work/orvandel"
: >"$work/trivial"
: >"$work/earlier"
for _ in $(seq "$runs"); do
  one "$bin/orvandel" >>"$work/orvandel"
  one "$bin/trivial_qt_window" >>"$work/trivial"
  [ -z "$earlier" ] || one "$earlier/orvandel" >>"$work/earlier"
done
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ow=$(median "$work/orvandel" 1) oc=$(median "$work/orvandel" 2)
tw=$(median "$work/trivial" 1) tc=$(median "$work/trivial" 2)
printf '%d runs each, medians in ms    to MapNotify   CPU\n' "$runs"
printf 'orvandel                      %11.1f %7.1f\n' "$ow" "$oc"
printf 'trivial Qt Widgets window     %11.1f %7.1f\n' "$tw" "$tc"
if [ -n "$earlier" ]; then
  printf 'orvandel, earlier build       %11.1f %7.1f\n' "$(median "$work/earlier" 1)" "$(median "$work/earlier" 2)"
fi
awk -v a="$ow" -v b="$tw" -v c="$oc" -v d="$tc" 'BEGIN {printf "orvandel / trivial            %11.2f %7.2f\n", a / b, c / d}'
