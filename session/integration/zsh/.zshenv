# Quorvane shell integration: zsh bootstrap, read first by every zsh Quorvane starts.
# ZDOTDIR points here; the user's own startup files are sourced from their ZDOTDIR (or $HOME) at
# the top level of each bootstrap file, so their declarations keep their global meaning.
_qv_zdotdir="$ZDOTDIR"
_qv_integration_dir="${QUORVANE_INTEGRATION_DIR-}"
unset QUORVANE_INTEGRATION_DIR
if [[ -n "${QUORVANE_USER_ZDOTDIR+set}" ]]; then
    _qv_user_zdotdir="$QUORVANE_USER_ZDOTDIR"
    _qv_user_had_zdotdir=1
    unset QUORVANE_USER_ZDOTDIR
else
    _qv_user_zdotdir="$HOME"
    _qv_user_had_zdotdir=0
fi

_qv_finish() {
    if [[ "$_qv_user_had_zdotdir" == 1 || "$_qv_user_zdotdir" != "$HOME" ]]; then
        export ZDOTDIR="$_qv_user_zdotdir"
    else
        unset ZDOTDIR
    fi
    if [[ -o interactive && -n "$_qv_integration_dir" && -f "$_qv_integration_dir/quorvane.zsh" ]]; then
        source "$_qv_integration_dir/quorvane.zsh"
    fi
    unset _qv_zdotdir _qv_integration_dir _qv_user_zdotdir _qv_user_had_zdotdir
    unfunction _qv_finish
}

ZDOTDIR="$_qv_user_zdotdir"
if [[ -f "$ZDOTDIR/.zshenv" ]]; then
    source "$ZDOTDIR/.zshenv"
fi
_qv_user_zdotdir="$ZDOTDIR"
if [[ -o interactive || -o login ]]; then
    ZDOTDIR="$_qv_zdotdir"
else
    _qv_finish
fi
