#!/usr/bin/env bash
# Runs the real program in a real window: starts Xvfb on a free display, starts the program
# with its default start-up script, checks that the window exists with the game's title and
# an 800 x 480 size, lets it run two seconds, ends it with SIGTERM and expects exit 0.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool xwininfo
# In a copy of the program folder, as the program writes into its own folder.
smoke_copy_program "$smoke_work/program" autoexec.txt skribo07.wav data

smoke_start_program
smoke_wait_for_window
geometry=$(xwininfo -id "$smoke_window") || smoke_fail "the window $smoke_window cannot be read"
width=$(echo "$geometry" | awk '/Width:/ {print $2}')
height=$(echo "$geometry" | awk '/Height:/ {print $2}')
[ "$width" = 800 ] && [ "$height" = 480 ] || smoke_fail "the window is $width x $height, not 800 x 480"

sleep 2
smoke_stop_program
smoke_check_logs "$smoke_log"
echo "PASSED: window \"$title\" $width x $height, ended cleanly by SIGTERM"
