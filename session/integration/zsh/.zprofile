# Quorvane shell integration: runs the user's .zprofile (login shells).
ZDOTDIR="$_qv_user_zdotdir"
if [[ -f "$ZDOTDIR/.zprofile" ]]; then
    source "$ZDOTDIR/.zprofile"
fi
_qv_user_zdotdir="$ZDOTDIR"
ZDOTDIR="$_qv_zdotdir"
