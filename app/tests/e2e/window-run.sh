#!/usr/bin/env bash
# Runs one window test file under an X display of its own, so several can run at once.
#   window-run.sh NODE TEST_FILE
# A failed run is run again (at most twice) only when the test lost WebKitWebDriver or its display
# while the program still ran: driver.mjs notes which of the two ended, from the program's exit
# status. A program that crashed fails the test, never run again; the test's error gives its
# status and its log's last lines. Each retry is named on standard error and, when
# QUORVANE_RETRY_LOG names a file, appended there, so a flaky test stays visible.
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

limit=540
export QUORVANE_WINDOW_NOTES=$work/notes
for attempt in 1 2 3; do
    rm -rf "$QUORVANE_WINDOW_NOTES" && mkdir "$QUORVANE_WINDOW_NOTES"
    start_display || exit 1
    # Starting a session may take all the time the run has left on a loaded machine.
    export QUORVANE_WINDOW_DEADLINE=$(($(date +%s) + limit))
    timeout --kill-after=10 "$limit" "$node" --test "$test_file" >"$work/out" 2>&1
    status=$?
    display_lost=
    kill -0 "$xvfb_pid" 2>/dev/null || display_lost="Xvfb ended during the run: $(tail -n3 "$work/xvfb.log" | tr '\n' ' ')"
    stop_display
    cat "$work/out"
    # A test file reports its tests only as each ends, so a run stopped here may print nothing.
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "$name: run $attempt stopped after $limit s" >&2
    fi
    # A display that went away ends the program with it; any other crash fails the run, even
    # one whose test went on and passed.
    lost=$display_lost
    if [ -z "$lost" ] && [ -s "$QUORVANE_WINDOW_NOTES/crashed" ]; then
        echo "$name: the program crashed: $(head -n1 "$QUORVANE_WINDOW_NOTES/crashed")" >&2
        [ "$status" -eq 0 ] && status=1
        exit "$status"
    fi
    [ "$status" -eq 0 ] && exit 0
    [ -z "$lost" ] && [ -s "$QUORVANE_WINDOW_NOTES/driver-lost" ] && lost=$(head -n1 "$QUORVANE_WINDOW_NOTES/driver-lost")
    [ -n "$lost" ] || exit "$status"
    [ "$attempt" -eq 3 ] && exit "$status"
    line="$name: run $attempt lost its driver or display, running again: $lost"
    echo "$line" >&2
    if [ -n "${QUORVANE_RETRY_LOG:-}" ]; then
        echo "$line" >>"$QUORVANE_RETRY_LOG"
    fi
done
