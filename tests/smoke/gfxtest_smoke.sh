#!/usr/bin/env bash
# The graphics test task in a real window: runs the program with the start-up script
# data/dev/gfxtest.txt under Xvfb, photographs the window and checks the test pattern, that
# the rotation tester turns (two pictures differ where it stands) and that both texts show
# white letters. Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb
# cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool
# In a copy of the program folder, as the program writes into its own folder.
smoke_copy_program "$smoke_work/program" data

# Pixels off the pattern where nothing stands on it: red x / 3, green 2 y, blue x mod 128 +
# y mod 128.
pattern_errors() {
    smoke_count "$1" 650 380 100 60 \
        '(r - int(x / 3) % 256) ^ 2 + (g - 2 * y % 256) ^ 2 + (b - x % 128 - y % 128) ^ 2 > 48'
}

# A picture of the window; the first frames may take a while on a loaded machine.
shoot() {
    for _ in $(seq 1 20); do
        smoke_snap "$1" && [ "$(pattern_errors "$1")" = 0 ] && return 0
        smoke_alive "waiting for the test pattern"
        sleep 0.5
    done
    smoke_fail "no picture of the window shows the test pattern"
}

# White letters (every channel above 230) in an area of the first picture; the pattern has
# none where the texts stand.
letters() {
    smoke_count first "$@" 'r > 230 && g > 230 && b > 230'
}

smoke_start_program data/dev/gfxtest.txt
smoke_wait_for_window
shoot first
sleep 0.5
shoot second
smoke_stop_program
builtin=$(letters 320 160 300 20)
ogf=$(letters 320 200 440 40)
[ "$builtin" -gt 100 ] || smoke_fail "the built-in font's text shows $builtin white pixels"
[ "$ogf" -gt 300 ] || smoke_fail "the .ogf font's text shows $ogf white pixels"

# The rotation tester turns about (120, 220): the two pictures differ around it.
moved=$(smoke_changed first second 0 100 240 240)
[ "$moved" -gt 500 ] || smoke_fail "the rotation tester did not turn ($moved pixels changed)"
smoke_check_logs "$smoke_log"
echo "PASSED: pattern, turning sprite ($moved pixels changed), texts ($builtin and $ogf white pixels)"
