# Quorvane shell integration for bash, run as the startup file through --rcfile. It loads the
# user's startup files as bash would, then installs hooks that print the prompt, command and
# folder marks (OSC 133, 633 and 7) Quorvane reads to record each command as a block.

# bash ignores --rcfile in a login shell, so Quorvane starts it without -l and the login files
# are loaded here.
if [[ "${QUORVANE_BASH_LOGIN-}" == 1 ]]; then
    unset QUORVANE_BASH_LOGIN
    if [[ -r /etc/profile ]]; then
        . /etc/profile
    fi
    for __qv_file in ~/.bash_profile ~/.bash_login ~/.profile; do
        if [[ -r "$__qv_file" ]]; then
            . "$__qv_file"
            break
        fi
    done
    unset __qv_file
else
    if [[ -r /etc/bash.bashrc ]]; then
        . /etc/bash.bashrc
    fi
    if [[ -r ~/.bashrc ]]; then
        . ~/.bashrc
    fi
fi

if [[ -z "${__qv_loaded-}" && $- == *i* ]]; then
    __qv_loaded=1
    __qv_running=0
    __qv_at_prompt=0
    __qv_last_history=

    # The command line for OSC 633;E: backslash, ";", LF, CR, ESC and BEL escaped. A pasted
    # heredoc makes it hundreds of kilobytes long, so no step may cost more than its length: each
    # character is split out with mapfile and the pieces joined again by printf, both in one pass.
    # bash before 4.4 has no mapfile -d and takes the pattern replacement.
    __qv_escape() {
        __qv_reply="$1"
        if [[ "$1" != *[\\\;$'\n\r\e\a']* ]]; then
            return 0
        fi
        local LC_ALL=C
        __qv_replace '\' '\\\\'
        __qv_replace ';' '\\x3b'
        __qv_replace $'\n' '\\x0a'
        __qv_replace $'\r' '\\x0d'
        __qv_replace $'\e' '\\x1b'
        __qv_replace $'\a' '\\x07'
    }

    # Replaces every $1 in __qv_reply by the printf format $2.
    if (( BASH_VERSINFO[0] > 4 || (BASH_VERSINFO[0] == 4 && BASH_VERSINFO[1] >= 4) )); then
        __qv_replace() {
            if [[ "$__qv_reply" != *"$1"* ]]; then
                return 0
            fi
            local -a parts
            # The here-string's own newline ends the last piece: taken off unless it is the
            # delimiter, which mapfile -t takes off itself.
            mapfile -t -d "$1" parts <<<"$__qv_reply"
            local last="${parts[${#parts[@]}-1]}"
            if [[ "$1" != $'\n' ]]; then
                last="${last%$'\n'}"
            fi
            builtin printf -v __qv_reply "%s$2" "${parts[@]:0:${#parts[@]}-1}"
            __qv_reply+="$last"
        }
    else
        __qv_replace() {
            local text
            builtin printf -v text "$2"
            __qv_reply="${__qv_reply//"$1"/"$text"}"
        }
    fi

    # Percent-encodes every byte outside a-z A-Z 0-9 / . _ ~ -.
    __qv_urlencode() {
        local LC_ALL=C
        local s="$1"
        if [[ "$s" != *[!a-zA-Z0-9/._~-]* ]]; then
            __qv_reply="$s"
            return 0
        fi
        local out="" c i hex
        for (( i = 0; i < ${#s}; i++ )); do
            c="${s:i:1}"
            case "$c" in
                [a-zA-Z0-9/._~-]) out+="$c" ;;
                *) printf -v hex '%02X' "'$c"; out+="%${hex: -2}" ;;
            esac
        done
        __qv_reply="$out"
    }

    __qv_history_line() {
        local HISTTIMEFORMAT=
        __qv_reply=$(builtin history 1)
    }

    __qv_precmd() {
        local ret=$?
        __qv_at_prompt=0
        if [[ "$__qv_running" == 1 ]]; then
            builtin printf '\033]133;D;%s\007' "$ret"
            __qv_running=0
        fi
        __qv_urlencode "$PWD"
        builtin printf '\033]7;file://%s%s\007' "${HOSTNAME-}" "$__qv_reply"
        __qv_history_line
        __qv_last_history="$__qv_reply"
        return $ret
    }

    __qv_prompt_end() {
        local ret=$?
        if [[ "$PS1" != *'133;B'* ]]; then
            PS1='\[\033]133;A\007\]'"$PS1"'\[\033]133;B\007\]'
        fi
        __qv_at_prompt=1
        return $ret
    }

    # The command line as typed: the newest history entry when the line reached the history.
    # Only the entry's number is matched, in the first characters: a regular expression over
    # a pasted heredoc would take longer than the command.
    __qv_command_line() {
        __qv_history_line
        local h="$__qv_reply"
        local re='^[[:blank:]]*[0-9]+\*?[[:blank:]]+'
        __qv_reply=
        if [[ -n "$h" && "$h" != "$__qv_last_history" && "${h:0:64}" =~ $re ]]; then
            __qv_reply="${h:${#BASH_REMATCH[0]}}"
        fi
    }

    # Expanded from PS0 in a command substitution, once the line is read and before anything of
    # it runs, so subshells, compound commands and slow expansions are all covered. A line kept
    # out of the history announces no command line; the command is then read back from the
    # screen.
    __qv_ps0() {
        __qv_command_line
        if [[ -n "$__qv_reply" ]]; then
            __qv_escape "$__qv_reply"
            builtin printf '\033]633;E;%s\007' "$__qv_reply"
        fi
        builtin printf '\033]133;C\007'
    }

    # The DEBUG trap, for shells without PS0: runs before every simple command; only the first
    # one after the prompt is the user's command line.
    __qv_preexec() {
        if [[ "$__qv_at_prompt" != 1 ]]; then
            return 0
        fi
        case "$BASH_COMMAND" in
            __qv_precmd* | __qv_prompt_end*) return 0 ;;
        esac
        __qv_at_prompt=0
        local cmd="$BASH_COMMAND"
        # The history entry is the whole line as typed, pipelines and lists included.
        __qv_command_line
        if [[ -n "$__qv_reply" ]]; then
            cmd="$__qv_reply"
        fi
        __qv_escape "$cmd"
        builtin printf '\033]633;E;%s\007\033]133;C\007' "$__qv_reply"
        __qv_running=1
        return 0
    }

    if [[ "$(declare -p PROMPT_COMMAND 2>/dev/null)" == "declare -a"* ]]; then
        PROMPT_COMMAND=(__qv_precmd "${PROMPT_COMMAND[@]}" __qv_prompt_end)
    else
        PROMPT_COMMAND=$'__qv_precmd\n'"${PROMPT_COMMAND-}"$'\n__qv_prompt_end'
    fi

    if (( BASH_VERSINFO[0] > 4 || (BASH_VERSINFO[0] == 4 && BASH_VERSINFO[1] >= 4) )); then
        # The subscript of an unset array is evaluated in this shell, so the prompt expansion
        # itself marks the command running; the command substitution only prints.
        PS0='$(__qv_ps0)${__qv_mark[__qv_running=1]-}'"${PS0-}"
    elif [[ -z "$(trap -p DEBUG)" ]]; then
        # A DEBUG trap of the user's is left alone; the shell then prints only the prompt and
        # folder marks.
        trap '__qv_preexec' DEBUG
    fi
fi
