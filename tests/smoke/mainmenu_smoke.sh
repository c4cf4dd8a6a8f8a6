#!/usr/bin/env bash
# The game as a player starts it, under Xvfb: the program with no argument, from a copy of
# its program folder without "gameoptions.xml". Waits in pictures of the window for the logo
# and then the main menu, then clicks (xdotool) at the centres of the menu's rectangles,
# converted from the 1024 x 768 design space to the screen (x 0.781, y 0.625): Options, the
# music switch, the language button, Deutsch (language 3), Main menu, Quit. The program must
# end by itself with exit 0 and leave a "gameoptions.xml" with music volume 0 and language 3,
# every other key at its default.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool

folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav data
rm -f "$folder/gameoptions.xml"

# wait_for X Y CONDITION WHAT: waits up to fifteen seconds for the pixel to meet the condition.
wait_for() {
    smoke_wait_for_colour 15 "$@"
}

smoke_start_program
smoke_wait_for_window
smoke_wait_for_start_screens

smoke_tap_design 403 509 222 64
# The music switch's track: green while the music plays, grey once it is off.
wait_for 554 142 'g > r + 50 && g > b + 50' "options screen with the music on"
smoke_tap_design 532 207 240 69
wait_for 554 142 'r > 140 && r < 200 && (r - g) < 20 && (g - b) < 20' "music switched off"
smoke_tap_design 532 314 230 61
# Inside the card of language 3, left of its name.
wait_for 131 252 'r > 250 && b > 232' "language list"
smoke_tap_design 155 373 230 61
wait_for 554 142 'r > 140 && r < 200 && (r - g) < 20' "options screen again"
smoke_tap_design 199 472 423 64
smoke_wait_for_main_menu 15 "main menu again"
smoke_tap_design 418 575 190 64

smoke_expect_end "after Quit"

options=$folder/gameoptions.xml
[ -f "$options" ] || smoke_fail "no gameoptions.xml was written"
value() {
    tr -d ' \n' < "$options" | sed -n "s:.*<$1>\([^<]*\)</$1>.*:\1:p"
}
for expected in musicVolume=0 language=3 fullscreen=1 resolution=800 soundFxVolume=1 automaticUpdates=1 \
    playOffline=0; do
    key=${expected%%=*}
    [ "$(value "$key")" = "${expected#*=}" ] ||
        smoke_fail "gameoptions.xml holds $key \"$(value "$key")\", not \"${expected#*=}\": $(cat "$options")"
done
smoke_check_logs "$smoke_log"
echo "PASSED: logo, main menu, options (music off, Deutsch), back and quit; gameoptions.xml as chosen"
