#!/usr/bin/env bash
# Runs the real program in a real window: starts Xvfb on a free display, starts the program
# with its default start-up script, checks that the window exists with the game's title and
# an 800 x 480 size, lets it run two seconds, ends it with SIGTERM and expects exit 0.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xwininfo
export DISPLAY=$smoke_display

smoke_start_program

# Poll gently: the window system is shared with the program while it connects.
geometry=""
for _ in $(seq 1 30); do
    sleep 0.5
    if geometry=$(xwininfo -name "$title" 2> /dev/null); then
        break
    fi
    geometry=""
    kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended before its window appeared"
done
[ -n "$geometry" ] || smoke_fail "no window titled \"$title\""
width=$(echo "$geometry" | awk '/Width:/ {print $2}')
height=$(echo "$geometry" | awk '/Height:/ {print $2}')
[ "$width" = 800 ] && [ "$height" = 480 ] || smoke_fail "the window is $width x $height, not 800 x 480"

sleep 2
smoke_stop_program
echo "PASSED: window \"$title\" $width x $height, ended cleanly by SIGTERM"
