#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shell completions: bash's completion function driven as bash drives it,
# fish's through `complete -C`, zsh's syntax, and the program's word lists
# against its own help and the options its verbs accept.
# Usage: completions.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$(cd "${1:?usage: completions.sh BIN_DIR SOURCE_DIR}" && pwd)
src=$(cd "${2:?usage: completions.sh BIN_DIR SOURCE_DIR}" && pwd)
export PATH=$bin:$PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub
touch a.png b.JPG c.txt d.avi e.wav
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# What bash offers for the words given, the last being completed (may be empty).
bash_complete() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _orvandel; printf "%s\n" "${COMPREPLY[@]}" | sort' \
    _ "$src/data/completions/orvandel.bash" orvandel "$@"
}
expect() { # expect NAME ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got [$(echo $2)], expected [$(echo $3)]"
}

verbs=$(orvandel --help | sed -n 's/^  \([a-z]\+\) .*/\1/p' | sort)
[ "$(echo "$verbs" | wc -l)" -ge 9 ] || fail "--help lists only: $verbs"
expect "orvandel <TAB>" "$(bash_complete '')" "$(printf '%s\n' $verbs --help --version --new-instance | sort)"
expect "orvandel re<TAB>" "$(bash_complete re)" "$(printf 'record\nresize')"

effects=$(bash_complete effect '')
[ "$(echo "$effects" | wc -l)" = 21 ] || fail "orvandel effect <TAB> offers $(echo $effects)"
for e in invert solarize gaussian-blur twist; do grep -qx "$e" <<<"$effects" || fail "no effect $e"; done
orvandel effect "$(head -n 1 <<<"$effects")" a.png x.png 2>&1 | grep -q "unknown effect" && fail "an offered effect is refused"

# table: words ... | expected
while IFS='|' read -r words expected; do
  # shellcheck disable=SC2086
  expect "orvandel $words<TAB>" "$(eval "bash_complete $words")" "$(printf '%b' "$expected")"
done <<'TABLE'
effect invert ''|a.png\nb.JPG\nsub
effect invert 50 a.png ''|a.png\nb.JPG\nsub
convert a.png ''|a.png\nb.JPG\nsub
convert a.png x.png --png|--png-level
resize a b --filter l|lanczos3
slideshow -o ''|d.avi\nsub
slideshow -o x.avi --wave ''|e.wav\nsub
slideshow -o x.avi a.png ''|a.png\nb.JPG\nsub
record --desktop --quality ''|balanced\nlossless\nsmall
record --desktop --audio d|desktop
text a.png --psm ''|auto\nblock\nline
capture --desktop --format p|pcx\npng
TABLE

# Monitor numbers come from xrandr, where there is a display.
if [ -n "${DISPLAY:-}" ] && command -v xrandr >/dev/null && xrandr --listmonitors >/dev/null 2>&1; then
  expect "capture --monitor <TAB>" "$(bash_complete capture --monitor '')" \
    "$(xrandr --listmonitors | sed -n 's/^ *\([0-9]\+\):.*/\1/p' | sort)"
fi

# Every option a verb offers is one it takes, and every option the verbs'
# sources take is offered (internal ones and the alias --output aside).
offered=""
for verb in $verbs; do
  for option in $(bash_complete "$verb" -); do
    offered+=" $option"
    # A value, then an unknown option: the verb stops while reading its arguments.
    if timeout 20 orvandel "$verb" "$option" 1 --no-such-option 2>&1 | grep -qE "unknown (option|argument) $option\$"; then
      fail "$verb offers $option but refuses it"
    fi
  done
done
for option in $(grep -rhoE '"--?[a-z][a-z0-9-]*"' "$src"/src/cli/*Command.cpp "$src"/src/cli/Cli.cpp | tr -d '"' | sort -u); do
  case $option in --clipboard-owner|--clipboard-text-owner|--output|-h|--help|--version|--complete) continue ;; esac
  [[ " $offered " == *" $option "* ]] || fail "no verb offers $option"
done

# fish runs the same words through its own completion.
if command -v fish >/dev/null; then
  fish -n "$src/data/completions/orvandel.fish" || fail "fish -n"
  got=$(fish -c "source '$src/data/completions/orvandel.fish'; complete -C 'orvandel effect tw'" | cut -f1)
  expect "fish: orvandel effect tw<TAB>" "$got" twist
  got=$(fish -c "source '$src/data/completions/orvandel.fish'; complete -C 'orvandel slideshow -o '" | cut -f1 | sort)
  expect "fish: orvandel slideshow -o <TAB>" "$got" "$(printf 'd.avi\nsub/')"
else
  echo "fish is not installed: its completion is not checked"
fi
if command -v zsh >/dev/null; then
  zsh -n "$src/data/completions/_orvandel" || fail "zsh -n"
  # Its function with compadd and _files stood in for: the words it adds and
  # the files its pattern finds here.
  zsh_complete() {
    zsh -fc 'compadd() { print -rl -- ${(P)2}; }
             _files() { setopt localoptions extendedglob nullglob; print -rl -- ${~2}; }
             eval "_o() { $(<$0) }"; words=(orvandel "$@"); CURRENT=$#words; _o' \
      "$src/data/completions/_orvandel" "$@" | sort
  }
  zsh_complete effect tw | grep -qx twist || fail "zsh: orvandel effect tw<TAB> offers no twist"
  expect "zsh: orvandel convert <TAB>" "$(zsh_complete convert '')" "$(printf 'a.png\nb.JPG')"
  expect "zsh: orvandel slideshow -o <TAB>" "$(zsh_complete slideshow -o '')" d.avi
else
  echo "zsh is not installed: its completion is not checked"
fi
exit $failed
