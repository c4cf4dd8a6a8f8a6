#!/usr/bin/env bash
# The graphics test task in a real window: runs the program with the start-up script
# data/dev/gfxtest.txt under Xvfb, photographs the window and checks the test pattern, that
# the rotation tester turns (two pictures differ where it stands) and that both texts show
# white letters. Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb
# cannot start.
set -u
program=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert compare
export DISPLAY=$smoke_display
work=$smoke_work

# Pixels of a part of a picture as lines "x y r g b", 8 bits a channel.
pixels() {
    convert "$1" -crop "$2" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' -v ox="$3" -v oy="$4" 'NR > 1 {print $1 + ox, $2 + oy, $3, $4, $5}'
}

# Pixels off the pattern where nothing stands on it: red x / 3, green 2 y, blue x mod 128 +
# y mod 128.
pattern_errors() {
    pixels "$1" 100x60+650+380 650 380 |
        awk '{ r = int($1 / 3) % 256; g = (2 * $2) % 256; b = $1 % 128 + $2 % 128;
               d = ($3 - r) ^ 2 + ($4 - g) ^ 2 + ($5 - b) ^ 2; if (d > 48) n++ } END { print n + 0 }'
}

# A picture of the window; the first frames may take a while on a loaded machine.
shoot() {
    for _ in $(seq 1 20); do
        if import -window "$window" "$1" 2> /dev/null && [ "$(pattern_errors "$1")" = 0 ]; then
            return 0
        fi
        kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended"
        sleep 0.5
    done
    smoke_fail "no picture of the window shows the test pattern"
}

# White letters (every channel above 230) in a part of the first picture; the pattern has
# none where the texts stand.
letters() {
    pixels "$work/first.png" "$1" 0 0 | awk '$3 > 230 && $4 > 230 && $5 > 230 { n++ } END { print n + 0 }'
}

smoke_start_program data/dev/gfxtest.txt
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
shoot "$work/first.png"
sleep 0.5
shoot "$work/second.png"
smoke_stop_program
builtin=$(letters 300x20+320+160)
ogf=$(letters 440x40+320+200)
[ "$builtin" -gt 100 ] || smoke_fail "the built-in font's text shows $builtin white pixels"
[ "$ogf" -gt 300 ] || smoke_fail "the .ogf font's text shows $ogf white pixels"

# The rotation tester turns about (120, 220): the two pictures differ around it.
moved=$(compare -metric AE -crop 240x240+0+100 "$work/first.png" "$work/second.png" null: 2>&1 || true)
[ "${moved%%.*}" -gt 500 ] 2> /dev/null || smoke_fail "the rotation tester did not turn ($moved pixels changed)"
echo "PASSED: pattern, turning sprite ($moved pixels changed), texts ($builtin and $ogf white pixels)"
