#!/usr/bin/env bash
# The pop-up windows in the real program under Xvfb, opened by key bindings of the test's own
# start-up script and driven with xdotool:
# 1. F2 opens the time-played box (logged as "Time: 0"); it slides in and away on Escape;
# 2. F3 opens the login box; an e-mail address, Tab and a password show in its fields (the
#    password as stars); PLAY OFFLINE slides it away;
# 3. F4 opens the upload form; CANCEL slides it away;
# and the program ends with exit 0 on SIGTERM. Then, in a copy of the program folder, a level
# with the ball on a pillar runs:
# 4. F5 ("Game::OpenLoadMenu()") shows the row of level buttons over the level; button 2 loads
#    the list's second level; the program again ends with exit 0 on SIGTERM. Whether a pop-up is shown is read from the
# gold rim of its panel in a picture of the window; the screen behind is black.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert
export DISPLAY=$smoke_display
work=$smoke_work

cat > "$work/popups.txt" << 'SCRIPT'
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "Skribo Tinker - release 38" )
StartTask( "event", "Event", 10 )
StartTask( "keyboard", "Keyboard" )
StartTask( "ui", "UI", 20 )
StartTask( "gfx", "Gfx", 500 )
StartTask( "skribo", "Game", 50 )
Keyboard::Bind( "f2", "Game::OpenPopUp( popup_timeplayed )" )
Keyboard::Bind( "f3", "Game::OpenPopUp( popup_login )" )
Keyboard::Bind( "f4", "Game::OpenPopUp( popup_upload, data/levels/level_01.xml )" )
Keyboard::Bind( "escape", "Game::EscPressed()" )
Keyboard::Bind( "return", "Game::EnterPressed()" )
SCRIPT

# pixel X Y: "r g b" of one pixel of a new picture of the window.
pixel() {
    import -window "$window" "$work/shot.png" 2> /dev/null || return 1
    convert "$work/shot.png" -crop "1x1+$1+$2" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR == 2 {print $3, $4, $5}'
}

# expect_rim X Y shown|gone WHAT: waits up to eight seconds for the panel's gold rim to show
# (or to be gone) at the pixel.
expect_rim() {
    local rgb
    for _ in $(seq 1 40); do
        rgb=$(pixel "$1" "$2")
        if echo "$rgb" | awk '{exit !($1 > 200 && $2 > 170 && $3 < 160)}'; then
            [ "$3" = shown ] && return 0
        elif [ "$3" = gone ]; then
            return 0
        fi
        kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended"
        sleep 0.2
    done
    smoke_fail "$4: the rim at ($1, $2) is not $3 (pixel $rgb)"
}

# light_pixels GEOMETRY: pixels of the white text (every channel above 140, which leaves out
# the dark field and the yellow caret) in the last picture.
light_pixels() {
    convert "$work/shot.png" -crop "$1" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $3 > 140 && $4 > 140 && $5 > 140 { n++ } END { print n + 0 }'
}

click() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# The login box keeps the address it was given; start with none stored.
rm -f "$(dirname "$program")/updates/userinfo.xml"
smoke_start_program "$work/popups.txt"
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
sleep 1
xdotool mousemove --window "$window" 700 40

# 1. The time-played box: panel (196, 156) 406 x 106 on the screen.
xdotool key F2
smoke_expect_line "Time: [0-9]+"
expect_rim 400 158 shown "the time-played box"
xdotool key Escape
expect_rim 400 158 gone "the time-played box after Escape"

# 2. The login box: panel (215, 156) 368 x 163; its e-mail field (272, 227) and password
#    field (410, 227) are 115 x 16; PLAY OFFLINE is centred at (315, 305).
xdotool key F3
expect_rim 500 158 shown "the login box"
xdotool type --delay 50 "ann@example.com"
xdotool key Tab
xdotool type --delay 50 "secret"
sleep 0.5
pixel 0 0 > /dev/null
email=$(light_pixels 111x14+274+228)
stars=$(light_pixels 111x14+412+228)
[ "$email" -gt 100 ] || smoke_fail "the e-mail field shows $email pixels of text"
# Six small stars ink far less than fifteen letters.
[ "$stars" -gt 20 ] || smoke_fail "the password field shows $stars pixels of text"
[ $((2 * stars)) -lt "$email" ] || smoke_fail "the password shows as much as the address ($stars against $email)"
click 315 305
expect_rim 500 158 gone "the login box after PLAY OFFLINE"

# 3. The upload form: panel (213, 106) 372 x 304; CANCEL is centred at (437, 396).
xdotool key F4
expect_rim 520 107 shown "the upload form"
click 437 396
expect_rim 520 107 gone "the upload form after CANCEL"

smoke_stop_program

# The level run: a copy of the program folder with a list of three levels.
folder=$work/program
mkdir -p "$folder"
source_folder=$(dirname "$program")
for entry in SkriboTinker libtesk.so autoexec.txt skribo07.wav data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -f "$folder/gameoptions.xml" "$folder/player_level_list.xml"
cat > "$folder/level_list.xml" << 'LIST'
<LevelList version="2" show_map="0">
  <Level position="1" filename="data/levels/one_box.xml" completed="0"/>
  <Level position="2" filename="data/levels/level_01_shapes.xml" completed="0"/>
  <Level position="3" filename="data/levels/level_02_rocket.xml" completed="0"/>
</LevelList>
LIST
cat > "$folder/level.txt" << SCRIPT
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "$title" )
StartTask( "event", "Event", 10 )
StartTask( "keyboard", "Keyboard" )
StartTask( "mouse", "Mouse" )
StartTask( "ui", "UI", 20 )
StartTask( "gfx", "Gfx", 500 )
Keyboard::Bind( "escape", "Game::EscPressed()" )
Keyboard::Bind( "f5", "Game::OpenLoadMenu()" )
StartTask( "skribo", "Game", 50, "Game", "data/levels/one_box.xml" )
SCRIPT
program=$folder/SkriboTinker
smoke_log=$work/level.log

shot() {
    import -window "$window" "$work/$1.png" 2> /dev/null || smoke_fail "no picture of the window"
}
# changed NAME_A NAME_B X Y W H: the pixels that differ clearly between the two pictures there.
changed() {
    convert "$work/$1.png" -crop "$5x$6+$3+$4" +repage "$work/crop_a.png"
    convert "$work/$2.png" -crop "$5x$6+$3+$4" +repage "$work/crop_b.png"
    compare -metric AE -fuzz 20% "$work/crop_a.png" "$work/crop_b.png" null: 2>&1 | awk 'NR == 1 { print int($1) }'
}

cd "$folder" || smoke_fail "no program folder"
smoke_start_program level.txt
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
smoke_expect_line "Loaded level: data/levels/one_box.xml"
sleep 2

# 4. The load menu over the level; button 2 (design (214, 603) 112 x 125) loads entry 2.
shot before_menu
xdotool key F5
sleep 3
shot load_menu
[ "$(changed before_menu load_menu 0 0 800 480)" -gt 20000 ] || smoke_fail "no load menu on the screen"
xdotool mousemove --window "$window" 211 416
sleep 0.2
xdotool click 1
smoke_expect_line "Loaded level: 2"
sleep 2
smoke_expect_line "Loaded level: data/levels/level_01_shapes.xml"
smoke_stop_program
echo "PASSED: the time-played box, the login box and the upload form opened, took input and closed; the load menu loaded level 2"
