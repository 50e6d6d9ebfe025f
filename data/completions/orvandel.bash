# bash completion for orvandel                             -*- shell-script -*-
# SPDX-License-Identifier: MIT
# The words come from the program itself (orvandel --complete), so they follow
# its verbs and options; files and monitors are found here.
_orvandel()
{
    local cur=${COMP_WORDS[COMP_CWORD]} line files=0 f e
    local -a candidates=() extensions=()
    COMPREPLY=()
    while IFS= read -r line; do
        case $line in
            :files*)
                files=1
                read -r -a extensions <<<"${line#:files}"
                ;;
            :monitors)
                # "  0: +*DP-1 1920/527x1080/296+0+0  DP-1" gives 0.
                while read -r f _; do
                    [[ $f =~ ^([0-9]+):$ ]] && candidates+=("${BASH_REMATCH[1]}")
                done < <(xrandr --listmonitors 2>/dev/null)
                ;;
            *) candidates+=("$line") ;;
        esac
    done < <("${COMP_WORDS[0]}" --complete $((COMP_CWORD - 1)) "${COMP_WORDS[@]:1:COMP_CWORD}" 2>/dev/null)

    local IFS=$'\n'
    COMPREPLY=($(compgen -W "${candidates[*]}" -- "$cur"))
    ((files)) || return 0
    compopt -o filenames 2>/dev/null
    while IFS= read -r f; do
        if [[ -d $f || ${#extensions[@]} -eq 0 ]]; then
            COMPREPLY+=("$f")
            continue
        fi
        for e in "${extensions[@]}"; do
            if [[ ${f,,} == *."$e" ]]; then
                COMPREPLY+=("$f")
                break
            fi
        done
    done < <(compgen -f -- "$cur")
}
complete -F _orvandel orvandel
