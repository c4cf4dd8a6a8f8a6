#!/usr/bin/env bash
# A new player's first two levels, under Xvfb, on a fresh copy of the program folder (no
# options, no progress, none of the folders the game writes into) started as ./play starts it,
# with its default start-up script. With xdotool and pictures of the window:
# 1. the logo, then the main menu; "New game" loads the list's first level, whose tutorial
#    card fades in at the top of the screen;
# 2. the first stroke of the level's shipped solution (data/solutions/<level name>.xml), drawn
#    with the pointer, completes it: "player_level_list.xml" records the level and one star,
#    and the island map opens;
# 3. Escape opens the menu over the map, its quit leads to the main menu, whose quit ends the
#    program with exit 0; the work folders now exist;
# 4. started again, the main menu offers "Continue", which opens the map; a tap on the level
#    that is open next (the list's second level) loads it, its solution's stroke completes it,
#    and the map comes back with two stars recorded.
# The logs must hold no "[ERROR]" line and no line about a file that could not be read.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
built=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert python3
export DISPLAY=$smoke_display
work=$smoke_work

folder=$work/program
mkdir -p "$folder"
source_folder=$(dirname "$built")
for entry in SkriboTinker libtesk.so autoexec.txt skribo07.wav level_list.xml data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -rf "$folder/gameoptions.xml" "$folder/player_level_list.xml" "$folder/temp" "$folder/cache" \
    "$folder/updates" "$folder/data/recordings"
program=$folder/SkriboTinker
# fail MESSAGE: keeps the pictures when asked to (SMOKE_KEEP_SHOTS names a folder), then fails.
fail() {
    [ -n "${SMOKE_KEEP_SHOTS:-}" ] && cp "$work"/*.png "$SMOKE_KEEP_SHOTS"/ 2> /dev/null
    smoke_fail "$1"
}
list=$folder/player_level_list.xml

# The list's first two levels and the stroke of each one's solution, in screen pixels.
levels=$(python3 - "$folder/level_list.xml" << 'PY'
import sys, xml.etree.ElementTree as ET
names = [e.get("filename") for e in ET.parse(sys.argv[1]).getroot().iter("Level") if e.get("filename")]
print(" ".join(names[:2]))
PY
) || fail "the shipped level list does not read"
set -- $levels
[ $# = 2 ] || fail "the shipped level list has fewer than two levels"
level1=$1
level2=$2
# solution_stroke LEVEL: the points of the first stroke of the level's solution
# (data/solutions/<level name>.xml), "x,y ..."; nothing when it has none.
solution_stroke() {
    python3 - "$folder/data/solutions/$(basename "$1" .xml).xml" << 'PY'
import sys, xml.etree.ElementTree as ET
for data in ET.parse(sys.argv[1]).getroot().iter("PlaybackData"):
    path = data.find("MousePath/PathPoints/PData")
    if data.get("action") == "2" and path is not None and path.text:
        points = [p.split(",") for p in path.text.strip().strip(";").split(";")]
        print(" ".join("%d,%d" % (round(float(x)), round(float(y))) for x, y in points))
        break
PY
}
stroke1=$(solution_stroke "$level1")
[ -n "$stroke1" ] || fail "no solution stroke for $level1"
stroke2=$(solution_stroke "$level2")
[ -n "$stroke2" ] || fail "no solution stroke for $level2"

shot() {
    import -window "$window" "$work/$1.png" 2> /dev/null || fail "no picture of the window"
}
# pixel NAME X Y: the colour of one pixel of a picture as "r g b".
pixel() {
    convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
alive() {
    kill -0 "$smoke_program_pid" 2> /dev/null || fail "the program ended while $1"
}
# wait_for X Y CONDITION WHAT [W H]: waits up to fifteen seconds for a pixel of the rectangle
# (one pixel unless W and H are given) to meet the awk condition on r, g and b.
wait_for() {
    local colour=""
    for _ in $(seq 1 60); do
        shot wait
        colour=$(pixel wait "$1" "$2")
        convert "$work/wait.png" -crop "${5:-1}x${6:-1}+$1+$2" +repage -depth 8 txt:- |
            awk -F'[,:() ]+' "NR > 1 { r = \$3; g = \$4; b = \$5; if ($3) found = 1 } END { exit !found }" &&
            return 0
        alive "waiting for $4"
        sleep 0.25
    done
    fail "no $4 (pixel ($1, $2) is ${colour:-unreadable})"
}
tap() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4
}
# draw "x,y x,y ...": a press at the first point, moves in steps of 3 pixels through the
# others, a release.
draw() {
    set -- $1
    local x=${1%,*} y=${1#*,} steps k point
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
}
# stars: the stars recorded collected in the player's list.
stars() {
    grep -o '<StarData [^>]*value="1"' "$list" 2> /dev/null | wc -l
}
# wait_for_completion LEVEL STARS: waits up to fifteen seconds for the player's list to record
# the level completed and that many stars.
wait_for_completion() {
    for _ in $(seq 1 60); do
        if [ -f "$list" ] && tr -d '\n' < "$list" |
            grep -q "filename=\"$1\"[^>]*completed=\"1\"\|completed=\"1\"[^>]*filename=\"$1\""; then
            [ "$(stars)" -ge "$2" ] && break
        fi
        alive "waiting for $1 to complete"
        sleep 0.25
    done
    [ -f "$list" ] || fail "no player_level_list.xml after $1"
    tr -d '\n' < "$list" | grep -q "filename=\"$1\"[^>]*completed=\"1\"\|completed=\"1\"[^>]*filename=\"$1\"" ||
        fail "$1 is not recorded completed: $(cat "$list")"
    [ "$(stars)" = "$2" ] || fail "$(stars) stars recorded after $1, not $2: $(cat "$list")"
}
# open_button: the centre "x y" of the map's open-level look (orange with a ring) once the map
# stands still: the largest orange patch, at the same place in two pictures.
open_button() {
    local last="" now
    for _ in $(seq 1 40); do
        shot map
        now=$(convert "$work/map.png" -fx 'r > 0.78 && g > 0.35 && g < 0.71 && b < 0.35 ? 1 : 0' \
            -define connected-components:verbose=true -define connected-components:area-threshold=150 \
            -connected-components 8 null: 2> /dev/null |
            awk '$NF == "srgb(255,255,255)" || $NF == "gray(255)" || $NF == "white" {
                     split($3, c, ","); if ($4 > best) { best = $4; x = int(c[1]); y = int(c[2]) } }
                 END { if (best) print x, y }')
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            echo "$now"
            return 0
        fi
        last=$now
        alive "waiting for the map"
        sleep 0.5
    done
    return 1
}
# The main menu's rectangles (1024 x 768 design space) at the screen's scale.
new_game="400 256"
continue_button="400 215"
quit_button="400 379"
menu_quit="400 375"
# The ink of the main menu's "Options" button, and the ink of the tutorial card's rim.
ink='b > r + 40 && b > g + 20 && r < 120'
light='r > 200 && g > 200 && b > 190'
desk='r > 40 && r < 80 && g > 55 && g < 95 && b > 75 && b < 115'

quit_from_map() {
    xdotool mousemove --window "$window" 400 240
    xdotool key Escape
    sleep 2.5
    tap $menu_quit
    wait_for 400 338 "$ink" "main menu after quit"
    tap $quit_button
    smoke_wait_for_end "$smoke_program_pid" || fail "the program did not end after the main menu's quit"
    smoke_program_pid=""
    [ "$smoke_ended_status" = 0 ] || fail "the program ended with $smoke_ended_status"
}

# 1. Logo, main menu, New game, the first level and its tutorial.
smoke_start_program
window=$(smoke_wait_for_window) || fail "no window titled \"$title\""
wait_for 5 240 "$light" "logo"
wait_for 5 240 "$desk" "main menu"
wait_for 400 338 "$ink" "options button"
tap $new_game
smoke_expect_line "Loaded level: $level1"
wait_for 380 40 "$ink" "tutorial card over $level1" 40 5
for folder_name in temp cache updates data/recordings/temp; do
    [ -d "$folder/$folder_name" ] || fail "the program did not make $folder_name/"
done

# 2. The solution's stroke; the star is recorded and the map opens.
sleep 1.5
draw "$stroke1"
wait_for_completion "$level1" 1
open_button > /dev/null || fail "no open level on the map after $level1"

# 3. Escape, the menu's quit, the main menu's quit.
quit_from_map
cp "$smoke_log" "$work/first_run.log"

# 4. Continue, the map, the second level, its stroke, two stars.
smoke_start_program
window=$(smoke_wait_for_window) || fail "no window titled \"$title\" the second time"
wait_for 5 240 "$desk" "main menu the second time"
wait_for 330 205 "$ink" "continue button" 140 20
tap $continue_button
at=$(open_button) || fail "no map after Continue"
tap $at
smoke_expect_line "Loaded level: $level2"
sleep 2.5
draw "$stroke2"
wait_for_completion "$level2" 2
open_button > /dev/null || fail "no map after $level2"
quit_from_map

for log in "$work/first_run.log" "$smoke_log"; do
    # The sound library's complaints about a machine without a sound card, and a display that
    # did not answer at once, name no file of ours.
    if grep -v -e '^ALSA lib' -e 'X11 display' "$log" |
        grep -E '\[ERROR\]|[Cc]ould ?n.?t (load|open|read)|[Nn]o such file|missing'; then
        fail "the log names errors or missing files"
    fi
done
[ -n "${SMOKE_KEEP_SHOTS:-}" ] && cp "$work"/*.png "$SMOKE_KEEP_SHOTS"/
echo "PASSED: new game, $level1 with its tutorial and stroke (1 star), quit, continue, $level2 (2 stars)"
