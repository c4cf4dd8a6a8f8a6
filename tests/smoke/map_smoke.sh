#!/usr/bin/env bash
# The island map of the running game, started on "?open_map?" under Xvfb, from a copy of the
# program folder in a folder whose name has capitals, with the player's level list written
# there (the tutorial completed). Pictures of the window and xdotool check that:
# - the four button looks stand at their computed places (harbour, completed, open, not open);
# - a tap on a level not yet open does nothing, a tap on an open level loads it (log);
# - through the harbour the sea view shows the islands; locked island 2 ignores a tap; once six
#   stars are collected it opens, its harbour shows and a tap on its first level loads it;
# - erasing with the right button across island 1's drawing rewrites the copy's
#   data/map/island01_drawing.xml at exit, and the gap is still there after a restart.
# - the island's camera opens centred on the ball's level (the log names the view) and every
#   place above is found shifted by that view; holding the pointer in the left border zone
#   scrolls the picture right until the camera rectangle stops it, and taps still hit the
#   buttons where they are shown.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool

folder=$smoke_work/Program_Folder_MAP
smoke_copy_program "$folder" level_list.xml data
rm -rf "$folder/data/map" "$folder/player_level_list.xml" "$folder/temp"
{
    smoke_script_lines mouse
    echo 'StartTask( "skribo", "Game", 50, "Game", "?open_map?" )'
} > "$folder/map.txt"

# The player's list: the shipped one with the tutorial completed, and the stars given.
write_player_list() {
    sed -e 's|completed="0" filename="data/levels/tutorial_draw_a_box.xml"|completed="1" filename="data/levels/tutorial_draw_a_box.xml"|' \
        -e "s|<StarManager>|<StarManager>$1|" "$folder/level_list.xml" > "$folder/player_level_list.xml"
}

# expect X Y CONDITION WHAT: waits up to ten seconds for the pixel to meet the condition.
expect() {
    smoke_wait_for_colour 10 "$@"
}
# Pixels of the sea (blue above green) in a column x, y0 to y1 of the last picture.
sea_pixels() {
    smoke_count shot "$1" "$2" 3 $(($3 - $2)) 'b > g + 15'
}
# The view the map opened with, as a shift (sx, sy) of the picture from its places: the view
# position less the design centre (512, 384).
read_view() {
    local line
    line=$(grep -o 'view at [-0-9.]*, [-0-9.]*' "$smoke_log" | tail -n 1)
    [ -n "$line" ] || smoke_fail "the map named no view"
    sx=$(echo "$line" | awk -F'[ ,]+' '{ printf "%d", $3 - 512 }')
    sy=$(echo "$line" | awk -F'[ ,]+' '{ printf "%d", $4 - 384 }')
}
start() {
    smoke_start_program "$folder/map.txt"
    smoke_wait_for_window
    smoke_expect_line 'Map: island [0-9]+, view at [-0-9.]+, [-0-9.]+'
    read_view
    # The map stands once the harbour's blue button shows.
    expect $((50 + sx)) $((425 + sy)) 'b > 150 && b > r + 60' "harbour button"
}
# Ends the program; its log must be clean.
stop() {
    smoke_stop_program
    smoke_check_logs "$smoke_log"
}
# The centre of a harbour button's dark blue rim within about 50 pixels of (x, y) in the last
# picture, as "x y"; nothing when no rim is there.
rim_centre_near() {
    smoke_select shot $(($1 - 60)) $(($2 - 50)) 120 100 'r < 40 && g < 80 && b > 70' |
        awk '{ sx += $1; sy += $2; n++ } END { if (n > 100) printf "%d %d\n", sx / n, sy / n }'
}

write_player_list ""
start
# The looks at their places in the view: completed green, open orange, not yet open grey.
expect $((200 + sx)) $((164 + sy)) 'g > r + 40 && g > b + 40' "completed look at (200, 144), its rim under the ball"
expect $((388 + sx)) $((60 + sy)) 'r > 200 && g > 90 && b < 90' "open look at (400, 48)"
expect $((588 + sx)) $((204 + sy)) 'r > 120 && (r - b) < 20 && (b - r) < 20' "not-open look at (600, 192)"
smoke_tap $((600 + sx)) $((192 + sy))
smoke_expect_no_line "Loaded level.*" 1
# Edge scrolling: the pointer in the left zone moves the picture right until the camera
# rectangle (x up to 542) stops it; the completed look's rim then stands 30 pixels right of
# its place, where there was only sea before.
smoke_shot shot
smoke_colour_is "$(smoke_pixel shot 230 $((164 + sy)))" 'g > r + 40 && g > b + 40' &&
    smoke_fail "the completed look stood at its scrolled place before scrolling"
smoke_move 3 240
expect 230 $((164 + sy)) 'g > r + 40 && g > b + 40' "completed look scrolled to (230, 144)"
expect $((200 + sx)) $((164 + sy)) '!(g > r + 40 && g > b + 40)' "completed look gone from its first place"
smoke_move 400 240
sleep 0.5
# A tap goes through the view: the open level is hit where it is shown now.
smoke_tap 430 $((48 + sy))
smoke_expect_line 'Loaded level: data/levels/tutorial_draw_a_line.xml'
stop

start
smoke_tap $((66 + sx)) $((432 + sy))
smoke_expect_line 'Map: picked "\?open_seamap\?"'
# The sea view: island 1 green, island 2 with its gold lock.
expect 150 220 'g > r + 40 && g > b' "island 1 on the sea view"
expect 566 264 'r > 180 && g > 120 && b < 110' "the lock over island 2"
smoke_tap 520 300
sleep 1
smoke_shot shot
smoke_colour_is "$(smoke_pixel shot 566 264)" 'r > 180 && b < 110' || smoke_fail "the locked island opened"
stop

# Island 2 opens with six stars.
stars=""
for level in tutorial_draw_a_box tutorial_draw_a_line tutorial_kick_the_ball tutorial_erase meadow_bridge meadow_wall; do
    stars="$stars<StarData id=\"data/levels/$level.xml_s0\" value=\"1\"/>"
done
write_player_list "$stars"
start
smoke_tap $((66 + sx)) $((432 + sy))
expect 150 220 'g > r + 40 && g > b' "island 1 on the sea view"
smoke_tap 520 300
# Island 2's view: its harbour at (76, 433) and its level at (190, 249), shifted as the
# island's camera glides to the ball on the harbour; the harbour is found by its dark rim once
# the glide has ended: the same place in two pictures in a row.
sleep 2
harbour=""
last=""
for _ in $(seq 1 40); do
    smoke_shot shot
    harbour=$(rim_centre_near 76 433)
    [ -n "$harbour" ] && [ "$harbour" = "$last" ] && break
    last=$harbour
    sleep 0.25
done
[ -n "$harbour" ] || smoke_fail "no harbour on island 2's view"
read -r hx hy <<< "$harbour"
smoke_tap $((190 + hx - 76)) $((249 + hy - 433))
smoke_expect_line 'Loaded level: data/levels/hills_seesaw.xml'
stop

write_player_list ""
start
smoke_shot shot
before=$(sea_pixels 299 262 320)
[ "$before" -lt 60 ] || smoke_fail "island 1's drawing is not there ($before sea pixels)"
smoke_move 300 235
sleep 0.3
xdotool mousedown 3
for y in $(seq 240 4 348); do
    smoke_move 300 "$y"
    sleep 0.03
done
xdotool mouseup 3
sleep 0.5
smoke_shot shot
after=$(sea_pixels 299 262 320)
[ "$after" -gt 100 ] || smoke_fail "erasing left no gap ($after sea pixels)"
stop
[ -s "$folder/data/map/island01_drawing.xml" ] || smoke_fail "the island drawing was not written at exit"
grep -q "<DrawingData" "$folder/data/map/island01_drawing.xml" || smoke_fail "the island drawing has no DrawingData root"

start
smoke_shot shot
again=$(sea_pixels 299 262 320)
[ "$again" -gt 100 ] || smoke_fail "the gap is gone after a restart ($again sea pixels)"
stop
echo "map smoke test passed"
