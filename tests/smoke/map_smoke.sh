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
built=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert
export DISPLAY=$smoke_display
work=$smoke_work

folder=$work/Program_Folder_MAP
mkdir -p "$folder"
source_folder=$(dirname "$built")
for entry in SkriboTinker libtesk.so level_list.xml data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -rf "$folder/data/map" "$folder/player_level_list.xml" "$folder/temp"
program=$folder/SkriboTinker
cat > "$folder/map.txt" << 'SCRIPT'
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "Skribo Tinker - release 38" )
StartTask( "event", "Event", 10 )
StartTask( "keyboard", "Keyboard" )
StartTask( "mouse", "Mouse" )
StartTask( "ui", "UI", 20 )
StartTask( "gfx", "Gfx", 500 )
StartTask( "skribo", "Game", 50, "Game", "?open_map?" )
SCRIPT

# The player's list: the shipped one with the tutorial completed, and the stars given.
write_player_list() {
    sed -e 's|completed="0" filename="data/levels/tutorial_draw_a_box.xml"|completed="1" filename="data/levels/tutorial_draw_a_box.xml"|' \
        -e "s|<StarManager>|<StarManager>$1|" "$folder/level_list.xml" > "$folder/player_level_list.xml"
}

shoot() {
    import -window "$window" "$work/shot.png" 2> /dev/null || smoke_fail "no picture of the window"
}
# The colour of one pixel of the last picture as "r g b".
pixel() {
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
# expect X Y CONDITION WHAT: the pixel of a new picture meets the awk condition on r, g, b.
expect() {
    local colour
    for _ in $(seq 1 40); do
        shoot
        colour=$(pixel "$1" "$2")
        echo "$colour" | awk "{ r = \$1; g = \$2; b = \$3; exit !($3) }" && return 0
        sleep 0.25
    done
    smoke_fail "no $4 (pixel ($1, $2) is $colour)"
}
# Pixels of the sea (blue above green) in a column x, y0 to y1 of the last picture.
sea_pixels() {
    convert "$work/shot.png" -crop "3x$(($3 - $2))+$1+$2" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $5 > $4 + 15 {n++} END {print n + 0}'
}
tap() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep 0.4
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
    : > "$smoke_log"
    smoke_start_program "$folder/map.txt"
    window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
    smoke_expect_line 'Map: island [0-9]+, view at [-0-9.]+, [-0-9.]+'
    read_view
    # The map stands once the harbour's blue button shows.
    expect $((50 + sx)) $((425 + sy)) 'b > 150 && b > r + 60' "harbour button"
}
stop() {
    kill -TERM "$smoke_program_pid"
    for _ in $(seq 1 40); do
        kill -0 "$smoke_program_pid" 2> /dev/null || break
        sleep 0.25
    done
    kill -0 "$smoke_program_pid" 2> /dev/null && smoke_fail "the program did not end"
    smoke_program_pid=""
}
# The centre of a harbour button's dark blue rim within about 50 pixels of (x, y) in the last
# picture, as "x y"; nothing when no rim is there.
rim_centre_near() {
    local x0=$(($1 - 60)) y0=$(($2 - 50))
    convert "$work/shot.png" -crop "120x100+$x0+$y0" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' -v x0=$x0 -v y0=$y0 'NR > 1 && $3 < 40 && $4 < 80 && $5 > 70 { sx += $1; sy += $2; n++ }
            END { if (n > 100) printf "%d %d\n", sx / n + x0, sy / n + y0 }'
}
no_pick_within_a_second() {
    sleep 1
    grep -q "^Loaded level" "$smoke_log" && smoke_fail "a level was loaded: $(grep '^Loaded level' "$smoke_log")"
}

write_player_list ""
start
# The looks at their places in the view: completed green, open orange, not yet open grey.
expect $((200 + sx)) $((164 + sy)) 'g > r + 40 && g > b + 40' "completed look at (200, 144), its rim under the ball"
expect $((388 + sx)) $((60 + sy)) 'r > 200 && g > 90 && b < 90' "open look at (400, 48)"
expect $((588 + sx)) $((204 + sy)) 'r > 120 && (r - b) < 20 && (b - r) < 20' "not-open look at (600, 192)"
tap $((600 + sx)) $((192 + sy))
no_pick_within_a_second
# Edge scrolling: the pointer in the left zone moves the picture right until the camera
# rectangle (x up to 542) stops it; the completed look's rim then stands 30 pixels right of
# its place, where there was only sea before.
shoot
echo "$(pixel 230 $((164 + sy)))" | awk '{ exit ($2 > $1 + 40 && $2 > $3 + 40) }' ||
    smoke_fail "the completed look stood at its scrolled place before scrolling"
xdotool mousemove --window "$window" 3 240
expect 230 $((164 + sy)) 'g > r + 40 && g > b + 40' "completed look scrolled to (230, 144)"
expect $((200 + sx)) $((164 + sy)) '!(g > r + 40 && g > b + 40)' "completed look gone from its first place"
xdotool mousemove --window "$window" 400 240
sleep 0.5
# A tap goes through the view: the open level is hit where it is shown now.
tap 430 $((48 + sy))
smoke_expect_line 'Loaded level: data/levels/tutorial_draw_a_line.xml'
stop

start
tap $((66 + sx)) $((432 + sy))
smoke_expect_line 'Map: picked "\?open_seamap\?"'
# The sea view: island 1 green, island 2 with its gold lock.
expect 150 220 'g > r + 40 && g > b' "island 1 on the sea view"
expect 566 264 'r > 180 && g > 120 && b < 110' "the lock over island 2"
tap 520 300
sleep 1
shoot
echo "$(pixel 566 264)" | awk '{ exit !($1 > 180 && $3 < 110) }' || smoke_fail "the locked island opened"
stop

# Island 2 opens with six stars.
stars=""
for level in tutorial_draw_a_box tutorial_draw_a_line tutorial_kick_the_ball tutorial_erase meadow_bridge meadow_wall; do
    stars="$stars<StarData id=\"data/levels/$level.xml_s0\" value=\"1\"/>"
done
write_player_list "$stars"
start
tap $((66 + sx)) $((432 + sy))
expect 150 220 'g > r + 40 && g > b' "island 1 on the sea view"
tap 520 300
# Island 2's view: its harbour at (132, 401) and its level at (666, 80), shifted as the
# island's camera glides to the ball on the harbour; the harbour is found by its dark rim once
# the glide has ended.
sleep 2
harbour=""
for _ in $(seq 1 20); do
    shoot
    harbour=$(rim_centre_near 132 401)
    [ -n "$harbour" ] && break
    sleep 0.25
done
[ -n "$harbour" ] || smoke_fail "no harbour on island 2's view"
read -r hx hy <<< "$harbour"
tap $((666 + hx - 132)) $((80 + hy - 401))
smoke_expect_line 'Loaded level: data/levels/hills_seesaw.xml'
stop

write_player_list ""
start
shoot
before=$(sea_pixels 299 262 320)
[ "$before" -lt 60 ] || smoke_fail "island 1's drawing is not there ($before sea pixels)"
xdotool mousemove --window "$window" 300 235
sleep 0.3
xdotool mousedown 3
for y in $(seq 240 4 348); do
    xdotool mousemove --window "$window" 300 "$y"
    sleep 0.03
done
xdotool mouseup 3
sleep 0.5
shoot
after=$(sea_pixels 299 262 320)
[ "$after" -gt 100 ] || smoke_fail "erasing left no gap ($after sea pixels)"
stop
[ -s "$folder/data/map/island01_drawing.xml" ] || smoke_fail "the island drawing was not written at exit"
grep -q "<DrawingData" "$folder/data/map/island01_drawing.xml" || smoke_fail "the island drawing has no DrawingData root"

start
shoot
again=$(sea_pixels 299 262 320)
[ "$again" -gt 100 ] || smoke_fail "the gap is gone after a restart ($again sea pixels)"
stop
echo "map smoke test passed"
