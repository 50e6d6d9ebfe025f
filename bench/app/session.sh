# SPDX-License-Identifier: MIT
# Sourced by the windowed program's benchmarks.

# A private 1920 x 1080 Xvfb with MIT-SHM showing the benchmark's desktop
# picture; sets DISPLAY and xvfb (its pid). $1: a folder for scratch files.
start_private_desktop() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset +extension MIT-SHM 3>"$1/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n1 "$1/display")
  bench/make-desktop-image.sh "$1/desktop.png"
  # display sets the root background and exits with status 1 all the same.
  display -window root "$1/desktop.png" || true
}

# Settings for hotkey-to-file runs: RepaintTime 0, preview off, AutoSave with
# automatic names. $1 the file, $2 the output folder, $3 the name prefix;
# $4, $5, $6: further lines for the Input, Output and General sections.
write_autosave_settings() {
  cat >"$1" <<INI
[Software\\Orvandel\\Orvandel\\Input]
RepaintTime=0
${4:-}
[Software\\Orvandel\\Orvandel\\Output]
AskImageName=0
AutoImageName=1
OutputFolder=$2/
Prefix=$3
${5:-}
[Software\\Orvandel\\Orvandel\\General]
Preview=0
AutoSave=1
SaveOnExit=0
${6:-}
INI
}
