#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A desktop capture to the clipboard, timed from the start of the command until
# another program has read the PNG (`xclip -o -t image/png`, asked again until it
# answers), on a private 1920 x 1080 Xvfb showing a desktop picture, rounds
# interleaved, medians:
#   orvandel capture --desktop --clipboard
#   orvandel capture --desktop -o - | xclip -selection clipboard -t image/png
#   scrot -o - | xclip -selection clipboard -t image/png
# Goal: the first at most 0.5 x the third.
#   bench/app/clipboard.sh [BUILD_DIR] [ROUNDS]      (default: build 13)
set -euo pipefail
cd "$(dirname "$0")/../.."
abs() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
bin=$(abs "${1:-build}")/bin
rounds=${2:-13}
if [ -z "${ORV_CLIPBOARD_INNER:-}" ]; then
  export ORV_CLIPBOARD_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension MIT-SHM -noreset" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config
bench/make-desktop-image.sh "$work/desktop.png"
display -window root "$work/desktop.png" || true # exits 1 all the same

now() { date +%s%N; }
# Milliseconds from starting the command until xclip reads a PNG.
one() {
  local start end
  rm -f "$work/read.png"
  start=$(now)
  bash -c "$1"
  until xclip -o -selection clipboard -t image/png >"$work/read.png" 2>/dev/null &&
        [ "$(head -c 4 "$work/read.png" | tail -c 3)" = PNG ]; do :; done
  end=$(now)
  echo $(((end - start) / 1000)) | awk '{printf "%.1f\n", $1 / 1000}'
}
o=$bin/orvandel
names=("orvandel --clipboard" "orvandel -o - | xclip" "scrot -o - | xclip")
commands=("$o capture --desktop --clipboard"
          "$o capture --desktop -o - | xclip -selection clipboard -t image/png"
          "scrot -o - | xclip -selection clipboard -t image/png")
for i in 0 1 2; do one "${commands[$i]}" >/dev/null; : >"$work/t$i"; done # warm-up
for _ in $(seq "$rounds"); do
  for i in 0 1 2; do one "${commands[$i]}" >>"$work/t$i"; done
done
median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
peer=$(median "$work/t2")
printf '%d rounds, load %s\n| command | median ms until xclip reads the PNG | / scrot pipe |\n| --- | ---: | ---: |\n' \
  "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)"
for i in 0 1 2; do
  m=$(median "$work/t$i")
  printf '| %s | %s | %s |\n' "${names[$i]}" "$m" "$(awk -v a="$m" -v b="$peer" 'BEGIN {printf "%.2f", a / b}')"
done
# The clipboard owner goes when another program takes the clipboard.
echo | xclip -selection clipboard
