# fish completion for orvandel
# SPDX-License-Identifier: MIT
# The words come from the program itself (orvandel --complete), so they follow
# its verbs and options; files and monitors are found here.
function __orvandel_complete
    set -l words (commandline -opc) (commandline -ct)
    set -l program $words[1]
    set -e words[1]
    for line in ($program --complete (math (count $words) - 1) $words 2>/dev/null)
        switch $line
            case ':files*'
                set -l extensions (string split -n ' ' -- (string replace -r '^:files' '' -- $line))
                set -l pattern '(/|\.('(string join '|' -- $extensions)'))$'
                for file in (__fish_complete_path (commandline -ct) | string replace -r '\t.*' '')
                    if test (count $extensions) -eq 0; or string match -qir -- $pattern $file
                        echo $file
                    end
                end
            case ':monitors'
                # "  0: +*DP-1 1920/527x1080/296+0+0  DP-1" gives 0.
                xrandr --listmonitors 2>/dev/null | string replace -rf '^\s*(\d+):.*' '$1'
            case '*'
                echo $line
        end
    end
end
complete -c orvandel -f -a '(__orvandel_complete)'
