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
#    and the map comes back with two stars recorded;
# 5. back in the main menu, "New game" asks first: its NO keeps the progress ("Continue" still
#    offered), its YES loads the first level, and the list saved at the end holds no star.
# The logs must hold no "[ERROR]" line and no line about a file that could not be read.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool convert python3

folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav level_list.xml data
rm -rf "$folder/gameoptions.xml" "$folder/player_level_list.xml" "$folder/temp" "$folder/cache" \
    "$folder/updates" "$folder/data/recordings"
list=$folder/player_level_list.xml

# The list's first two levels and the stroke of each one's solution, in screen pixels.
levels=$(python3 - "$folder/level_list.xml" << 'PY'
import sys, xml.etree.ElementTree as ET
names = [e.get("filename") for e in ET.parse(sys.argv[1]).getroot().iter("Level") if e.get("filename")]
print(" ".join(names[:2]))
PY
) || smoke_fail "the shipped level list does not read"
set -- $levels
[ $# = 2 ] || smoke_fail "the shipped level list has fewer than two levels"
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
[ -n "$stroke1" ] || smoke_fail "no solution stroke for $level1"
stroke2=$(solution_stroke "$level2")
[ -n "$stroke2" ] || smoke_fail "no solution stroke for $level2"

# wait_for X Y CONDITION WHAT [W H]: waits up to fifteen seconds for a pixel of the area to
# meet the condition.
wait_for() {
    smoke_wait_for_colour 15 "$1" "$2" "$3" "$4" "${5:-1}" "${6:-1}"
}
# open_button: the centre "x y" of the map's open-level look (orange with a ring) once the map
# stands still: the largest orange patch, at the same place in two pictures.
open_button() {
    local last="" now
    for _ in $(seq 1 40); do
        smoke_shot map
        now=$(convert "$smoke_work/map.png" -fx 'r > 0.78 && g > 0.35 && g < 0.71 && b < 0.35 ? 1 : 0' \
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
        smoke_alive "waiting for the map"
        sleep 0.5
    done
    return 1
}
# The main menu's rectangles (1024 x 768 design space) at the screen's scale.
new_game="400 256"
continue_button="400 215"
quit_button="400 379"
menu_quit="400 375"
# The new game's question (design space): its YES and NO buttons, and a pixel of its gold rim.
question_yes="392 374 109 43"
question_no="522 374 109 43"
question_rim="400 158"

to_main_menu() {
    smoke_move 400 240
    xdotool key Escape
    sleep 2.5
    smoke_tap $menu_quit
    smoke_wait_for_main_menu 15 "main menu after quit"
}
quit_from_map() {
    to_main_menu
    smoke_tap $quit_button
    smoke_expect_end "after the main menu's quit"
}

# 1. Logo, main menu, New game, the first level and its tutorial.
smoke_start_program
smoke_wait_for_window
smoke_wait_for_start_screens
smoke_tap $new_game
smoke_expect_line "Loaded level: $level1"
# The tutorial card's rim is inked as the menu's buttons.
wait_for 380 40 "$smoke_menu_ink" "tutorial card over $level1" 40 5
for folder_name in temp cache updates data/recordings/temp; do
    [ -d "$folder/$folder_name" ] || smoke_fail "the program did not make $folder_name/"
done

# 2. The solution's stroke; the star is recorded and the map opens.
sleep 1.5
smoke_stroke $stroke1
smoke_wait_for_completion "$list" "$level1" 1
open_button > /dev/null || smoke_fail "no open level on the map after $level1"

# 3. Escape, the menu's quit, the main menu's quit.
quit_from_map
cp "$smoke_log" "$smoke_work/first_run.log"

# 4. Continue, the map, the second level, its stroke, two stars.
smoke_start_program
smoke_wait_for_window "the program started again"
wait_for 5 240 "$smoke_menu_desk" "main menu the second time"
wait_for 330 205 "$smoke_menu_ink" "continue button" 140 20
smoke_tap $continue_button
at=$(open_button) || smoke_fail "no map after Continue"
smoke_tap $at
smoke_expect_line "Loaded level: $level2"
sleep 2.5
smoke_stroke $stroke2
smoke_wait_for_completion "$list" "$level2" 2
open_button > /dev/null || smoke_fail "no map after $level2"

# 5. New game over the progress: NO keeps it, YES starts again.
to_main_menu
smoke_tap $new_game
smoke_wait_for_colour 8 $question_rim "$smoke_rim" "the new game's question"
sleep 1
smoke_tap_design $question_no
smoke_wait_for_colour 8 $question_rim "!($smoke_rim)" "end of the question after NO"
wait_for 330 205 "$smoke_menu_ink" "continue button after NO" 140 20
smoke_tap $new_game
smoke_wait_for_colour 8 $question_rim "$smoke_rim" "the new game's question again"
sleep 1
smoke_tap_design $question_yes
smoke_expect_line "Loaded level: $level1" 1 10
quit_from_map
[ "$(smoke_stars "$list")" = 0 ] || smoke_fail "stars left after the new game: $(cat "$list")"

smoke_check_logs "$smoke_work/first_run.log" "$smoke_log"
echo "PASSED: new game, $level1 with its tutorial and stroke (1 star), quit, continue, $level2 (2 stars)," \
    "the new game's question: NO kept them, YES started $level1 again"
