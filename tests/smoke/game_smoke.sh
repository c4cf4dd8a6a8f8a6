#!/usr/bin/env bash
# A level played as a player plays it, under Xvfb, from a copy of the program folder with a
# level list of two levels of its own; the test's start-up script starts the game ("skribo"
# as "Game") on the first, a level one box solves. With xdotool and pictures of the window:
# 1. the top-right button opens the in-game menu: continue, restart and quit show (no map
#    button: no star yet); continue closes it;
# 2. a box stroke drawn above the ball's left side falls on it and knocks it off its pillar
#    onto the star: the counter at the top left changes from "x 0" to "x 1", and the copy's
#    "player_level_list.xml" records the level completed and its star before anything ends;
# 3. over the map that then opens, the button and quit lead to the main menu, whose quit ends
#    the program with exit 0.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
built=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert compare
export DISPLAY=$smoke_display
work=$smoke_work

# The level: its file and the box stroke that solves it, in screen pixels.
level=data/levels/one_box.xml
stroke="335,210 383,210 383,258 335,258 335,212"

folder=$work/program
mkdir -p "$folder"
source_folder=$(dirname "$built")
for entry in SkriboTinker libtesk.so autoexec.txt skribo07.wav data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -f "$folder/gameoptions.xml" "$folder/player_level_list.xml"
cat > "$folder/level_list.xml" << LIST
<LevelList version="2" show_map="1">
  <Level position="1" filename="$level" completed="0"/>
  <Level position="2" filename="data/levels/level_01_shapes.xml" completed="0"/>
</LevelList>
LIST
cat > "$folder/game.txt" << SCRIPT
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "$title" )
StartTask( "event", "Event", 10 )
StartTask( "keyboard", "Keyboard" )
StartTask( "mouse", "Mouse" )
StartTask( "ui", "UI", 20 )
StartTask( "gfx", "Gfx", 500 )
Keyboard::Bind( "escape", "Game::EscPressed()" )
StartTask( "skribo", "Game", 50, "Game", "$level" )
SCRIPT
program=$folder/SkriboTinker

shot() {
    import -window "$window" "$work/$1.png" 2> /dev/null || smoke_fail "no picture of the window"
}
# differs NAME_A NAME_B X Y W H: whether the two pictures differ inside the rectangle.
differs() {
    local a b
    a=$(convert "$work/$1.png" -crop "$5x$6+$3+$4" +repage -format "%#" info:)
    b=$(convert "$work/$2.png" -crop "$5x$6+$3+$4" +repage -format "%#" info:)
    [ "$a" != "$b" ]
}
tap() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4
}
alive() {
    kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended while $1"
}

smoke_start_program game.txt
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
smoke_expect_line "Loaded level: $level"
sleep 2
shot level

# The in-game menu: the cards' left ends (continue, restart, quit) cover the paper at their
# rows; the map's row stays paper.
tap 763 31
sleep 2.5
shot menu
alive "the menu was open"
for row in "225 236 continue" "214 281 restart" "241 371 quit"; do
    set -- $row
    differs level menu "$1" "$2" 20 8 || smoke_fail "no $3 button in the menu"
done
differs level menu 291 326 20 8 && smoke_fail "a map button without a star"
tap 400 240
sleep 0.5
shot continued
differs level continued 225 236 20 8 && smoke_fail "the menu stayed after continue"

# The box stroke; the ball rolls onto the star and the counter changes a second later.
# A press at the first point, moves in steps of 3 pixels through the others, a release.
set -- $stroke
x=${1%,*}
y=${1#*,}
xdotool mousemove --window "$window" "$x" "$y"
sleep 0.05
xdotool mousedown 1
shift
for point in "$@"; do
    steps=$(awk -v a="$x" -v b="$y" -v c="${point%,*}" -v d="${point#*,}" \
        'BEGIN { n = int(sqrt((c - a) ^ 2 + (d - b) ^ 2) / 3); print (n < 1 ? 1 : n) }')
    for k in $(seq 1 "$steps"); do
        xdotool mousemove --window "$window" $(awk -v a="$x" -v b="$y" -v c="${point%,*}" -v d="${point#*,}" \
            -v k="$k" -v n="$steps" 'BEGIN { printf "%d %d", a + (c - a) * k / n, b + (d - b) * k / n }')
        sleep 0.01
    done
    x=${point%,*}
    y=${point#*,}
done
xdotool mouseup 1
list=$folder/player_level_list.xml
for _ in $(seq 1 60); do
    [ -f "$list" ] && grep -q 'completed="1"' "$list" && break
    alive "waiting for the star"
    sleep 0.25
done
[ -f "$list" ] || smoke_fail "no player_level_list.xml after the star"
tr -d '\n' < "$list" | grep -q "filename=\"$level\"[^>]*completed=\"1\"\|completed=\"1\"[^>]*filename=\"$level\"" ||
    smoke_fail "the level is not recorded completed: $(cat "$list")"
grep -q "<StarData id=\"${level}_s0\" value=\"1\"" "$list" || smoke_fail "no star recorded: $(cat "$list")"
shot counted
differs level counted 4 4 170 44 || smoke_fail "the counter did not change after the star"

# Over the map: the button, then quit; the main menu, then its quit.
tap 763 31
sleep 2.5
tap 400 375
# The ink of the main menu's "Options" button.
ink='b > r + 40 && b > g + 20 && r < 120'
found=0
for _ in $(seq 1 40); do
    shot mainmenu
    if convert "$work/mainmenu.png" \
        -format "%[fx:int(255*p{400,338}.r)] %[fx:int(255*p{400,338}.g)] %[fx:int(255*p{400,338}.b)]" info: |
        awk "{ r = \$1; g = \$2; b = \$3; exit !($ink) }"; then
        found=1
        break
    fi
    alive "waiting for the main menu"
    sleep 0.25
done
[ "$found" = 1 ] || smoke_fail "no main menu after quit"
tap 400 378
smoke_wait_for_end "$smoke_program_pid" || smoke_fail "the program did not end after the main menu's quit"
smoke_program_pid=""
[ "$smoke_ended_status" = 0 ] || smoke_fail "the program ended with $smoke_ended_status"
[ -n "${SMOKE_KEEP_SHOTS:-}" ] && cp "$work"/*.png "$SMOKE_KEEP_SHOTS"/
echo "PASSED: menu with three buttons, continue, a box onto the star (x 1, recorded), quit to the main menu and out"
