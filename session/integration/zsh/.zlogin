# Quorvane shell integration: runs the user's .zlogin (login shells, read last) and finishes the
# bootstrap.
ZDOTDIR="$_qv_user_zdotdir"
if [[ -f "$ZDOTDIR/.zlogin" ]]; then
    source "$ZDOTDIR/.zlogin"
fi
_qv_user_zdotdir="$ZDOTDIR"
_qv_finish
