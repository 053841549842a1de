#!/usr/bin/env bash
# Runs one window test file under an X display of its own, so several can run at once.
#   window-run.sh NODE TEST_FILE
# A run that fails because WebDriver lost its session (the display server or the driver went
# away, not the program) is run again, at most twice; each retry is named on standard error and,
# when QUORVANE_RETRY_LOG names a file, appended there with the first failure's message, so a
# flaky test stays visible.
set -uo pipefail
node=$1
test_file=$2
name=e2e.$(basename "$test_file" .test.mjs)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-window-XXXXXX")
xvfb_pid=

stop_display() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
}
trap 'stop_display; rm -rf "$work"' EXIT

# Xvfb picks a free display number itself and writes it to the given descriptor, which avoids the
# race of two runs choosing the same number.
start_display() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 600); do
        if [ -s "$work/display" ] && grep -q '^[0-9]' "$work/display"; then
            export DISPLAY=":$(head -n1 "$work/display" | tr -d '[:space:]')"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$name: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    return 1
}

lost_session='invalid session id|session refused|no such window|fetch failed|ECONNREFUSED|ECONNRESET|socket hang up'

for attempt in 1 2 3; do
    start_display || exit 1
    timeout --kill-after=10 540 "$node" --test "$test_file" >"$work/out" 2>&1
    status=$?
    stop_display
    cat "$work/out"
    # A test file reports its tests only as each ends, so a run stopped here may print nothing.
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "$name: run $attempt stopped after 540 s" >&2
    fi
    [ "$status" -eq 0 ] && exit 0
    grep -qE "$lost_session" "$work/out" || exit "$status"
    [ "$attempt" -eq 3 ] && exit "$status"
    first=$(grep -m1 -E "$lost_session" "$work/out" | sed 's/^[[:space:]]*//' | cut -c1-300)
    line="$name: run $attempt lost its WebDriver session, running again: $first"
    echo "$line" >&2
    if [ -n "${QUORVANE_RETRY_LOG:-}" ]; then
        echo "$line" >>"$QUORVANE_RETRY_LOG"
    fi
done
