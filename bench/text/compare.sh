#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Text recognition on rendered screen text: the character error rate of
# Orvandel and of plain `tesseract IMG stdout` (same language data, default
# settings) over the same pictures, each preparation step left out in turn,
# and Orvandel's time for an 800 x 600 window (engine load, then warm).
# Usage: bench/text/compare.sh [build/bin] [--quick]
#   --quick skips the step-by-step runs.
set -euo pipefail

bin=${1:-build/bin}
quick=${2:-}
command -v tesseract >/dev/null || { echo "compare.sh: tesseract (Debian tesseract-ocr) is needed" >&2; exit 1; }
[ -x "$bin/orv_text_accuracy" ] || { echo "compare.sh: no $bin/orv_text_accuracy" >&2; exit 1; }
accuracy=$(realpath "$bin/orv_text_accuracy")

# The program holds the engine's OpenMP to one thread itself (before Qt loads
# OpenMP in the windowed program, before the engine loads on the command line);
# this benchmark links Qt, so it is told from outside. Plain tesseract keeps its default.
ours() { OMP_THREAD_LIMIT=1 "$accuracy" "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
"$accuracy" make "$work" 2>/dev/null

echo "## plain tesseract ($(tesseract --version 2>&1 | head -1)), eng"
start=$(date +%s.%N)
for png in "$work"/*.png; do
  name=${png%.png}
  case $(basename "$name") in window-*) continue ;; esac
  tesseract "$png" stdout -l eng >"$name.plain" 2>/dev/null
done
end=$(date +%s.%N)
"$accuracy" score "$work" plain 2>/dev/null
echo "$(echo "$end - $start" | bc) s for the set (one process per picture)"

echo
echo "## orvandel, eng"
ours run "$work" 2>/dev/null
ours time "$work" 2>/dev/null

if [ "$quick" != "--quick" ]; then
  for step in scale invert pad; do
    echo
    echo "## orvandel without $step"
    ours run "$work" --without "$step" 2>/dev/null | grep -E '^all|^kind|^scheme'
  done
  for target in 32 48; do
    echo
    echo "## orvandel, line height target $target (40 is the default)"
    ours run "$work" --target "$target" 2>/dev/null | grep -E '^all|^kind|^scheme'
  done
fi
