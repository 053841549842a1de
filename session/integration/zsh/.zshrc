# Quorvane shell integration: runs the user's .zshrc (interactive shells); a shell that is not a
# login shell reads no .zlogin, so the bootstrap finishes here.
ZDOTDIR="$_qv_user_zdotdir"
if [[ -f "$ZDOTDIR/.zshrc" ]]; then
    source "$ZDOTDIR/.zshrc"
fi
_qv_user_zdotdir="$ZDOTDIR"
ZDOTDIR="$_qv_zdotdir"
if [[ ! -o login ]]; then
    _qv_finish
fi
