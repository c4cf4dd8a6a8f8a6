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
built=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert
export DISPLAY=$smoke_display
work=$smoke_work

folder=$work/program
mkdir -p "$folder"
source_folder=$(dirname "$built")
for entry in SkriboTinker libtesk.so autoexec.txt skribo07.wav data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -f "$folder/gameoptions.xml"
program=$folder/SkriboTinker

# The colour of one pixel of the window as "r g b" (8 bits a channel).
pixel() {
    import -window "$window" "$work/shot.png" 2> /dev/null || return 1
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# wait_for X Y CONDITION WHAT: waits up to fifteen seconds for the pixel to meet the awk
# condition on r, g and b.
wait_for() {
    local colour
    for _ in $(seq 1 60); do
        colour=$(pixel "$1" "$2") &&
            echo "$colour" | awk "{ r = \$1; g = \$2; b = \$3; exit !($3) }" && return 0
        kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended while waiting for $4"
        sleep 0.25
    done
    smoke_fail "no $4 (pixel ($1, $2) is ${colour:-unreadable})"
}

# click DESIGN_X DESIGN_Y DESIGN_W DESIGN_H: a click at the centre of the rectangle.
click() {
    local x y
    x=$(awk -v x="$1" -v w="$3" 'BEGIN { printf "%d", (x + w / 2) * 0.781 }')
    y=$(awk -v y="$2" -v h="$4" 'BEGIN { printf "%d", (y + h / 2) * 0.625 }')
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

smoke_start_program
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""

# The logo's paper reaches the left edge; the menu's page is torn there, over the dark desk.
light='r > 200 && g > 200 && b > 190'
desk='r > 40 && r < 80 && g > 55 && g < 95 && b > 75 && b < 115'
ink='b > r + 40 && b > g + 20 && r < 120'
wait_for 5 240 "$light" "logo"
wait_for 5 240 "$desk" "main menu"
# The "Options" button's letters.
wait_for 400 338 "$ink" "options button"

click 403 509 222 64
# The music switch's track: green while the music plays, grey once it is off.
wait_for 554 142 'g > r + 50 && g > b + 50' "options screen with the music on"
click 532 207 240 69
wait_for 554 142 'r > 140 && r < 200 && (r - g) < 20 && (g - b) < 20' "music switched off"
click 532 314 230 61
# Inside the card of language 3, left of its name.
wait_for 131 252 'r > 250 && b > 232' "language list"
click 155 373 230 61
wait_for 554 142 'r > 140 && r < 200 && (r - g) < 20' "options screen again"
click 199 472 423 64
wait_for 400 338 "$ink" "main menu again"
click 418 575 190 64

smoke_wait_for_end "$smoke_program_pid" || smoke_fail "the program did not end after Quit"
smoke_program_pid=""
[ "$smoke_ended_status" = 0 ] || smoke_fail "the program ended with $smoke_ended_status"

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
echo "PASSED: logo, main menu, options (music off, Deutsch), back and quit; gameoptions.xml as chosen"
