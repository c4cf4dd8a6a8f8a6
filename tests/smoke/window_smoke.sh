#!/usr/bin/env bash
# Runs the real program in a real window: starts Xvfb on a free display, starts the program
# with its default start-up script, checks that the window exists with the game's title and
# an 800 x 480 size, lets it run two seconds, ends it with SIGTERM and expects exit 0.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfb.sh"

start_xvfb
start_program "$program"
# Poll gently: the window system is shared with the program while it connects.
wait_for_window "$title"
width=$(echo "$geometry" | awk '/Width:/ {print $2}')
height=$(echo "$geometry" | awk '/Height:/ {print $2}')
[ "$width" = 800 ] && [ "$height" = 480 ] || fail "the window is $width x $height, not 800 x 480"

sleep 2
stop_program
echo "PASSED: window \"$title\" $width x $height, ended cleanly by SIGTERM"
