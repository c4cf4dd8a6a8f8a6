#!/usr/bin/env bash
# The pop-up windows in the real program under Xvfb, opened by key bindings of the test's own
# start-up script and driven with xdotool:
# 1. F2 opens the time-played box (logged as "Time: 0"); it slides in and away on Escape;
# 2. F3 opens the login box; an e-mail address, Tab and a password show in its fields (the
#    password as stars); PLAY OFFLINE slides it away;
# 3. F4 opens the upload form; CANCEL slides it away;
# and the program ends with exit 0 on SIGTERM. Then a level with the ball on a pillar runs:
# 4. F6 ("Game::RecordingStart()"), a box stroke away from the ball and F7 ("Game::Reset()")
#    leave a recording in data/recordings; F8 ("Game::RecordingPlay(...)") replays it, and the
#    replayed box lies where the drawn one came to rest, the reset level showing none;
# 5. F5 ("Game::OpenLoadMenu()") shows the row of level buttons over the level; button 2 loads
#    the list's second level; the program again ends with exit 0 on SIGTERM.
# Whether a pop-up is shown is read from the gold rim of its panel in a picture of the window;
# the screen behind is black. The program runs in a copy of its folder.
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

# Everything runs in a copy of the program folder: the login box keeps the address it was
# given in updates/userinfo.xml, and the recordings go to data/recordings; the copy starts with
# neither, and the player's own files stay untouched.
folder=$work/program
mkdir -p "$folder"
source_folder=$(dirname "$program")
for entry in SkriboTinker libtesk.so autoexec.txt skribo07.wav data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -rf "$folder/gameoptions.xml" "$folder/player_level_list.xml" "$folder/data/recordings"
program=$folder/SkriboTinker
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

# The level run: a list of three levels, no options or progress from the run before.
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
Keyboard::Bind( "f6", "Game::RecordingStart()" )
Keyboard::Bind( "f7", "Game::Reset()" )
Keyboard::Bind( "f8", "Game::RecordingPlay( data/recordings/smoke.xml )" )
StartTask( "skribo", "Game", 50, "Game", "data/levels/one_box.xml" )
SCRIPT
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
# ink NAME X Y W H: "count left top right bottom" of the strongly coloured pixels (the
# drawings' ink, whatever colour the level picked; not the paper, its lines or the ground)
# there, in the picture's pixels.
ink() {
    convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' -v ox="$2" -v oy="$3" 'NR > 1 {
            hi = $3; lo = $3
            if ($4 > hi) hi = $4; if ($5 > hi) hi = $5
            if ($4 < lo) lo = $4; if ($5 < lo) lo = $5
            if (hi - lo > 80) {
                if (n == 0 || $1 < l) l = $1; if (n == 0 || $1 > r) r = $1
                if (n == 0 || $2 < t) t = $2; if (n == 0 || $2 > b) b = $2
                n++
            }
        } END { if (n > 0) printf "%d %d %d %d %d\n", n, ox + l, oy + t, ox + r, oy + b; else print "0 0 0 0 0" }'
}
# near A B: the two "count left top right bottom" lines show ink within 3 pixels on every side.
near() {
    echo "$1 $2" | awk '{ exit !($1 > 0 && $6 > 0 &&
        ($2 - $7) ^ 2 <= 9 && ($3 - $8) ^ 2 <= 9 && ($4 - $9) ^ 2 <= 9 && ($5 - $10) ^ 2 <= 9) }'
}
# expect_loads N: waits up to fifteen seconds for the N-th "Loaded level:" line of the level.
expect_loads() {
    for _ in $(seq 1 150); do
        [ "$(grep -cx "Loaded level: data/levels/one_box.xml" "$smoke_log")" -ge "$1" ] && return 0
        sleep 0.1
    done
    smoke_fail "the level was not loaded $1 times"
}
alive() {
    kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended while $1"
}
# The box stroke, away from the ball: a press, moves 3 pixels apart 10 ms apart, a release, all
# in one xdotool run.
draw_box() {
    local x=560 y=200 moves=() point
    for point in "608 200" "608 248" "560 248" "560 202"; do
        set -- $point
        while [ $x != "$1" ] || [ $y != "$2" ]; do
            x=$((x + ($1 > x ? ($1 - x > 3 ? 3 : $1 - x) : ($1 - x < -3 ? -3 : $1 - x))))
            y=$((y + ($2 > y ? ($2 - y > 3 ? 3 : $2 - y) : ($2 - y < -3 ? -3 : $2 - y))))
            moves+=(mousemove --window "$window" $x $y sleep 0.01)
        done
    done
    xdotool mousemove --window "$window" 560 200 sleep 0.05 mousedown 1 "${moves[@]}" mouseup 1
}

cd "$folder" || smoke_fail "no program folder"
smoke_start_program level.txt
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
smoke_expect_line "Loaded level: data/levels/one_box.xml"
sleep 2

# 4. Record a box, reset, replay. RecordingStart loads the level again and the recording
#    counts world steps from there; the box falls onto the floor right of the ball.
area="500 370 220 100"
xdotool key F6
expect_loads 2
sleep 0.5
draw_box
# The box falls and rests; the time until the reset is the time its replay rests on screen.
sleep 8
shot recorded
xdotool key F7
expect_loads 3
sleep 1
shot reset
saved=$(ls "$folder"/data/recordings/solution_*.xml 2> /dev/null | head -n 1)
[ -n "$saved" ] || smoke_fail "no recording saved after the reset: $(ls -R "$folder/data/recordings" 2>&1)"
cp "$saved" "$folder/data/recordings/smoke.xml"
drawn=$(ink recorded $area)
[ "${drawn%% *}" -gt 300 ] || smoke_fail "no box at rest in the recorded run ($drawn)"
set -- $(ink reset $area)
[ "$1" -lt 50 ] || smoke_fail "the reset level still shows a box ($*)"
# The replay loads the level again; the box comes to rest where the drawn one did, on two
# pictures in a row, before the recorded reset clears it.
xdotool key F8
expect_loads 4
found=0 last=""
for _ in $(seq 1 60); do
    sleep 0.3
    alive "the recording played"
    shot replayed
    now=$(ink replayed $area)
    if near "$drawn" "$now" && [ -n "$last" ] && near "$last" "$now"; then
        found=1
        break
    fi
    last=$now
done
if [ -n "${SMOKE_KEEP_SHOTS:-}" ]; then
    cp -r "$work"/*.png "$work"/*.log "$folder/data/recordings" "$SMOKE_KEEP_SHOTS"/
fi
[ "$found" = 1 ] || smoke_fail "the replayed box is not where the drawn one rests (ink $now against $drawn)"
expect_loads 5

# 5. The load menu over the level; button 2 (design (214, 603) 112 x 125) loads entry 2.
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
echo "PASSED: the time-played box, the login box and the upload form opened, took input and closed; a recording replayed its box; the load menu loaded level 2"
