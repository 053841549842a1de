# Quorvane shell integration for zsh: prints the prompt, command and folder marks (OSC 133, 633
# and 7) that Quorvane reads to record each command as a block. Sourced from inside a function,
# so every variable is declared global.
if [[ -n "${_qv_loaded-}" ]]; then
    return 0
fi
typeset -g _qv_loaded=1
typeset -g _qv_running=0

# The command line for OSC 633;E: backslash, ";", LF, CR, ESC and BEL escaped. Split at each
# character and joined again, one pass each: a pattern replacement costs the square of the length,
# and a pasted heredoc is hundreds of kilobytes long.
_qv_escape() {
    emulate -L zsh
    local s="$1"
    local -a parts
    parts=("${(@ps:\\:)s}"); s="${(pj:\\\\:)parts}"
    parts=("${(@ps:;:)s}"); s="${(pj:\\x3b:)parts}"
    parts=("${(@ps:\n:)s}"); s="${(pj:\\x0a:)parts}"
    parts=("${(@ps:\r:)s}"); s="${(pj:\\x0d:)parts}"
    parts=("${(@ps:\e:)s}"); s="${(pj:\\x1b:)parts}"
    parts=("${(@ps:\a:)s}"); s="${(pj:\\x07:)parts}"
    typeset -g REPLY="$s"
}

# Percent-encodes every byte outside a-z A-Z 0-9 / . _ ~ -.
_qv_urlencode() {
    emulate -L zsh
    setopt no_multibyte
    local LC_ALL=C
    local s="$1" out="" c hex
    local -i i
    for (( i = 1; i <= ${#s}; i++ )); do
        c="${s[i]}"
        case "$c" in
            [a-zA-Z0-9/._~-]) out+="$c" ;;
            *) builtin printf -v hex '%02X' "'$c"; out+="%${hex[-2,-1]}" ;;
        esac
    done
    typeset -g REPLY="$out"
}

_qv_precmd() {
    local ret=$?
    if [[ "$_qv_running" == 1 ]]; then
        builtin printf '\e]133;D;%s\a' "$ret"
        _qv_running=0
    fi
    _qv_urlencode "$PWD"
    builtin printf '\e]7;file://%s%s\a' "$HOST" "$REPLY"
    if [[ "$PS1" != *$'\e]133;B'* ]]; then
        PS1=$'%{\e]133;A\a%}'"$PS1"$'%{\e]133;B\a%}'
    fi
    # Stay the last precmd hook, so prompt themes that rebuild PS1 in their own hooks run first.
    if [[ "${precmd_functions[-1]}" != _qv_precmd ]]; then
        precmd_functions=(${precmd_functions:#_qv_precmd} _qv_precmd)
    fi
    return ret
}

_qv_preexec() {
    _qv_escape "$1"
    builtin printf '\e]633;E;%s\a\e]133;C\a' "$REPLY"
    _qv_running=1
}

autoload -Uz add-zsh-hook
add-zsh-hook precmd _qv_precmd
add-zsh-hook preexec _qv_preexec
