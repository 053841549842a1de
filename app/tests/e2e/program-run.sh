#!/usr/bin/env bash
# Starts the program for WebKitWebDriver, which never tells how its browser ended, and writes that
# (the status as the shell gives it: 128 + the signal for a program a signal ended) to the file
# QUORVANE_PROGRAM_STATUS names, and the program's pid beside it (.pid), so a test can tell a
# crash of the program from a driver that went away. The program dies with this script, so the
# driver's own stop still stops it.
#   program-run.sh PROGRAM ARGS...
# With QUORVANE_TRUSTED_CA naming a CA, the program runs in a private mount namespace whose
# system trust store also holds that CA: a build that trusts only the system store (a Release
# build) then reaches a local test server, and nothing outside the namespace changes.
status_file=${QUORVANE_PROGRAM_STATUS:?QUORVANE_PROGRAM_STATUS must name the status file}
trusted_ca=${QUORVANE_TRUSTED_CA:-}
unset QUORVANE_PROGRAM_STATUS QUORVANE_TRUSTED_CA
store=/etc/ssl/certs/ca-certificates.crt
within=()
if [ -n "$trusted_ca" ]; then
    bundle=$status_file.ca.crt
    cat "$store" "$trusted_ca" >"$bundle"
    within=(unshare --mount --propagation private -- sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' "$bundle" "$store")
fi
setpriv --pdeathsig KILL -- "${within[@]}" "$@" &
pid=$!
echo "$pid" >"$status_file.pid"
trap 'kill -TERM "$pid" 2>/dev/null' TERM INT HUP
# A trapped signal ends `wait` early; only the program's own end counts.
while :; do
    wait "$pid"
    status=$?
    kill -0 "$pid" 2>/dev/null || break
done
echo "$status" >"$status_file.part" && mv "$status_file.part" "$status_file"
exit "$status"
