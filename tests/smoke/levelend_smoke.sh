#!/usr/bin/env bash
# What a player sees as two tutorial levels end, under Xvfb, from a copy of the program folder
# with a level list of the first and the kick tutorial; the test's start-up script starts the
# game on the first. With xdotool and pictures of the window:
# 1. the level's background reaches the window's last column; the tutorial card shows, and a
#    quick solve (its solution's stroke at once) opens the map with no card left over it, no
#    tool button and a counter as bright as the level's;
# 2. started again on the kick tutorial: in pin mode the pointer shows the pin; a tap on the
#    ball kicks it and the kick bar's orange fill shows while it recharges; the ball takes the
#    star and the map opens with no kick bar and no card;
# 3. started again on the first level: with its card up, the in-game menu's map button opens
#    the map with no card over it.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool python3

first=data/levels/tutorial_draw_a_box.xml
kick=data/levels/tutorial_kick_the_ball.xml

folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav data
rm -f "$folder/gameoptions.xml" "$folder/player_level_list.xml"
cat > "$folder/level_list.xml" << LIST
<LevelList version="2" show_map="1">
  <Level position="1" filename="$first" completed="0"/>
  <Level position="2" filename="$kick" completed="0"/>
</LevelList>
LIST
{
    smoke_script_lines mouse
    echo 'Keyboard::Bind( "escape", "Game::EscPressed()" )'
    echo "StartTask( \"skribo\", \"Game\", 50, \"Game\", \"$first\" )"
} > "$folder/game.txt"
list=$folder/player_level_list.xml

# solution LEVEL stroke|tap: the first stroke ("x,y ...") or the first tap ("x y") of the
# level's solution (data/solutions/<level name>.xml); nothing when it has none.
solution() {
    python3 - "$folder/data/solutions/$(basename "$1" .xml).xml" "$2" << 'PY'
import sys, xml.etree.ElementTree as ET
for data in ET.parse(sys.argv[1]).getroot().iter("PlaybackData"):
    path = data.find("MousePath/PathPoints/PData")
    at = data.find("Position")
    if sys.argv[2] == "stroke" and data.get("action") == "2" and path is not None and path.text:
        points = [p.split(",") for p in path.text.strip().strip(";").split(";")]
        print(" ".join("%d,%d" % (round(float(x)), round(float(y))) for x, y in points))
        break
    if sys.argv[2] == "tap" and data.get("action") == "4" and at is not None:
        print("%s %s" % (at.get("x"), at.get("y")))
        break
PY
}
stroke=$(solution "$first" stroke)
[ -n "$stroke" ] || smoke_fail "no solution stroke for $first"
ball=$(solution "$kick" tap)
[ -n "$ball" ] || smoke_fail "no solution tap for $kick"

# quick_stroke X,Y...: as smoke_stroke, with moves 6 pixels and 4 ms apart: drawn while the
# card has just come, the box ends the level before the card may change page.
quick_stroke() {
    local moves
    moves=$(echo "$@" | awk -v w="$smoke_window" '{
        split($1, p, ","); x = p[1]; y = p[2]
        for (i = 2; i <= NF; i++) {
            split($i, q, ","); n = int(sqrt((q[1] - x) ^ 2 + (q[2] - y) ^ 2) / 6); if (n < 1) n = 1
            for (k = 1; k <= n; k++)
                printf " mousemove --window %s %d %d sleep 0.004", w,
                    x + (q[1] - x) * k / n, y + (q[2] - y) * k / n
            x = q[1]; y = q[2]
        } }')
    xdotool mousemove --window "$smoke_window" "${1%,*}" "${1#*,}" mousedown 1 $moves mouseup 1
}

# Pixels of a picture's area by what they show.
card_paper='r > 245 && g > 240 && b > 225'
kick_frame='r < 70 && g < 70 && b < 80'
kick_fill='r > 220 && g > 90 && g < 170 && b < 80'
pin_head='r > 170 && g < 90 && b < 90'
counter_text='r > 225 && g > 225 && b > 225'
tool_button='r > 235 && g > 230 && b > 210'
card() { smoke_count "$1" 225 45 340 80 "$card_paper"; }
kick_bar() { smoke_count "$1" 368 8 64 13 "$kick_frame"; }

# map_after LEVEL WHAT: waits for the level to be recorded completed and the map to stand
# still, then checks what must not be left over it.
map_after() {
    smoke_wait_for_completion "$list" "$1" "$2"
    sleep 3
    smoke_shot "map$2"
    [ "$(card "map$2")" = 0 ] || smoke_fail "a tutorial card stays over the map after $1"
    [ "$(kick_bar "map$2")" = 0 ] || smoke_fail "the kick bar stays over the map after $1"
    [ "$(smoke_count "map$2" 724 218 44 44 "$tool_button")" = 0 ] ||
        smoke_fail "the level's tool button stays on the map after $1"
    [ "$(smoke_count "map$2" 50 15 60 25 "$counter_text")" -gt 30 ] ||
        smoke_fail "the map's star counter is dim after $1"
}

# 1. The first level: background, card, quick solve, the map.
smoke_start_program game.txt
smoke_wait_for_window
smoke_expect_line "Loaded level: $first"
smoke_wait_for_colour 15 230 50 "$card_paper" "tutorial card over $first" 330 70
quick_stroke $stroke
smoke_shot level1
[ -n "$(smoke_select level1 799 60 1 300 'r < 100 && g < 100 && b < 100')" ] &&
    smoke_fail "the level's background leaves the last column unpainted"
map_after "$first" 1

# 2. The kick tutorial, started as the first was: pin pointer, kick bar, the map again.
smoke_stop_program
sed -i "s|\"Game\", \"$first\"|\"Game\", \"$kick\"|" "$folder/game.txt"
cp "$smoke_log" "$smoke_work/first_run.log"
smoke_start_program game.txt
smoke_wait_for_window "the program started again"
smoke_expect_line "Loaded level: $kick"
sleep 2
smoke_move 600 300
sleep 0.5
smoke_shot pen
smoke_tap 745 240
smoke_move 600 300
sleep 0.8
smoke_shot pin
[ "$(smoke_count pen 590 260 50 50 "$pin_head")" = 0 ] || smoke_fail "the pen pointer shows a pin's head"
[ "$(smoke_count pin 590 260 50 50 "$pin_head")" -gt 10 ] || smoke_fail "in pin mode the pointer is no pin"
smoke_tap $ball
smoke_shot kicked
[ "$(smoke_count kicked 371 11 58 6 "$kick_fill")" -gt 20 ] ||
    smoke_fail "no orange in the kick bar while it recharges"
map_after "$kick" 2

# 3. The first level again, its card up: the in-game menu's map button (there are stars now).
smoke_stop_program
sed -i "s|\"Game\", \"$kick\"|\"Game\", \"$first\"|" "$folder/game.txt"
cp "$smoke_log" "$smoke_work/second_run.log"
smoke_start_program game.txt
smoke_wait_for_window "the program started a third time"
smoke_wait_for_colour 15 230 50 "$card_paper" "tutorial card over $first again" 330 70
xdotool key Escape
sleep 2.5
smoke_tap 400 330
sleep 3
smoke_shot map3
[ "$(card map3)" = 0 ] || smoke_fail "the tutorial card stays over the map opened from the menu"

smoke_stop_program
smoke_check_logs "$smoke_work/first_run.log" "$smoke_work/second_run.log" "$smoke_log"
echo "PASSED: background to the last column; after both tutorials the map shows no card, kick bar or tool button; pin pointer; the kick bar's fill"
