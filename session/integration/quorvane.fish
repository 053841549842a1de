# Quorvane shell integration for fish, run through --init-command after the user's
# configuration: prints the prompt, command and folder marks (OSC 133, 633 and 7) that Quorvane
# reads to record each command as a block.
if status is-interactive; and not set -q __qv_loaded
    set -g __qv_loaded 1

    # The command line for OSC 633;E; line by line, so a multi-line command stays one field.
    function __qv_escape
        string split \n -- $argv[1] | string replace -a '\\' '\\\\' | string replace -a ';' '\\x3b' \
            | string replace -a \r '\\x0d' | string replace -a \e '\\x1b' | string replace -a \a '\\x07' \
            | string join '\\x0a'
    end

    function __qv_prompt_start --on-event fish_prompt
        printf '\e]7;file://%s%s\a' $hostname (string escape --style=url -- $PWD)
        printf '\e]133;A\a'
    end

    function __qv_preexec --on-event fish_preexec
        printf '\e]633;E;%s\a\e]133;C\a' (__qv_escape $argv[1])
    end

    function __qv_postexec --on-event fish_postexec
        printf '\e]133;D;%s\a' $status
    end

    # fish keeps a line it refuses (a syntax error) in its editor, where the next line written
    # would be glued to it; the prompt drawn after the refusal clears it (into the kill ring).
    function __qv_posterror --on-event fish_posterror
        set -g __qv_refused_lines (count (string split \n -- $argv[1]))
    end

    if functions -q fish_prompt
        functions -c fish_prompt __qv_original_fish_prompt
        function fish_prompt
            # After a refusal fish draws its prompt again in the same editor, with no fish_prompt
            # event: unmarked, the new prompt would leave the next block starting at the refused
            # one's, its command rows taking in every line since.
            if set -q __qv_refused_lines
                printf '\e]133;A\a'
            end
            __qv_original_fish_prompt
            printf '\e]133;B\a'
            if set -q __qv_refused_lines
                for i in (seq $__qv_refused_lines)
                    commandline -f kill-whole-line
                end
                set -e __qv_refused_lines
            end
        end
    end
end
