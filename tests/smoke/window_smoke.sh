#!/usr/bin/env bash
# Runs the real program in a real window: starts Xvfb on a free display, starts the program
# with its default start-up script, checks that the window exists with the game's title and
# an 800 x 480 size, lets it run two seconds, ends it with SIGTERM and expects exit 0.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"

log=$(mktemp)
program_pid=""
cleanup() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2> /dev/null; then
        kill -KILL "$program_pid" 2> /dev/null
    fi
    smoke_stop_xvfb
    rm -f "$log"
}
trap cleanup EXIT
smoke_start_xvfb xwininfo
display=$smoke_display

fail() {
    echo "FAILED: $1"
    echo "--- program log ---"
    cat "$log"
    exit 1
}

# The tests' own dummy drivers must not reach the real program.
env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER DISPLAY="$display" "$program" > "$log" 2>&1 &
program_pid=$!

# Poll gently: the window system is shared with the program while it connects.
geometry=""
for _ in $(seq 1 30); do
    sleep 0.5
    if geometry=$(DISPLAY=$display xwininfo -name "$title" 2> /dev/null); then
        break
    fi
    geometry=""
    kill -0 "$program_pid" 2> /dev/null || fail "the program ended before its window appeared"
done
[ -n "$geometry" ] || fail "no window titled \"$title\""
width=$(echo "$geometry" | awk '/Width:/ {print $2}')
height=$(echo "$geometry" | awk '/Height:/ {print $2}')
[ "$width" = 800 ] && [ "$height" = 480 ] || fail "the window is $width x $height, not 800 x 480"

sleep 2
kill -0 "$program_pid" 2> /dev/null || fail "the program ended by itself"
kill -TERM "$program_pid"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" = 0 ] || fail "the program ended with $status after SIGTERM"
echo "PASSED: window \"$title\" $width x $height, ended cleanly by SIGTERM"
