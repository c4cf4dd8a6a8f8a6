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
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool

{
    smoke_popup_script_lines data/levels/level_01.xml
    echo 'Keyboard::Bind( "f2", "Game::OpenPopUp( popup_timeplayed )" )'
} > "$smoke_work/popups.txt"

# light_pixels NAME X Y W H: pixels of the white text (every channel above 140, which leaves
# out the dark field and the yellow caret).
light_pixels() {
    smoke_count "$@" 'r > 140 && g > 140 && b > 140'
}

# Everything runs in a copy of the program folder: the login box keeps the address it was
# given in updates/userinfo.xml, and the recordings go to data/recordings; the copy starts with
# neither, and the player's own files stay untouched.
folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav data
rm -rf "$folder/gameoptions.xml" "$folder/player_level_list.xml" "$folder/data/recordings"
smoke_start_program "$smoke_work/popups.txt"
smoke_wait_for_window
sleep 1
smoke_move 700 40

# 1. The time-played box: panel (196, 156) 406 x 106 on the screen.
smoke_open_popup F2 400 158 "time-played box"
smoke_expect_line "Time: [0-9]+"
xdotool key Escape
smoke_wait_for_colour 8 400 158 "!($smoke_rim)" "end of the time-played box after Escape"

# 2. The login box: panel (215, 156) 368 x 163; its e-mail field (272, 227) and password
#    field (410, 227) are 115 x 16; PLAY OFFLINE is centred at (315, 305).
smoke_open_popup F3 500 158 "login box"
smoke_type "ann@example.com"
xdotool key Tab
smoke_type "secret"
sleep 0.5
smoke_shot fields
email=$(light_pixels fields 274 228 111 14)
stars=$(light_pixels fields 412 228 111 14)
[ "$email" -gt 100 ] || smoke_fail "the e-mail field shows $email pixels of text"
# Six small stars ink far less than fifteen letters.
[ "$stars" -gt 20 ] || smoke_fail "the password field shows $stars pixels of text"
[ $((2 * stars)) -lt "$email" ] || smoke_fail "the password shows as much as the address ($stars against $email)"
smoke_tap 315 305
smoke_wait_for_colour 8 500 158 "!($smoke_rim)" "end of the login box after PLAY OFFLINE"

# 3. The upload form: panel (213, 106) 372 x 304; CANCEL is centred at (437, 396).
smoke_open_popup F4 520 107 "upload form"
smoke_tap 437 396
smoke_wait_for_colour 8 520 107 "!($smoke_rim)" "end of the upload form after CANCEL"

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
{
    smoke_script_lines mouse
    cat << 'SCRIPT'
Keyboard::Bind( "escape", "Game::EscPressed()" )
Keyboard::Bind( "f5", "Game::OpenLoadMenu()" )
Keyboard::Bind( "f6", "Game::RecordingStart()" )
Keyboard::Bind( "f7", "Game::Reset()" )
Keyboard::Bind( "f8", "Game::RecordingPlay( data/recordings/smoke.xml )" )
StartTask( "skribo", "Game", 50, "Game", "data/levels/one_box.xml" )
SCRIPT
} > "$folder/level.txt"
smoke_check_logs "$smoke_log"
smoke_log=$smoke_work/level.log
level_line="Loaded level: data/levels/one_box.xml"

# ink NAME X Y W H: "count left top right bottom" of the strongly coloured pixels (the
# drawings' ink, whatever colour the level picked; not the paper, its lines or the ground)
# there, in the picture's pixels.
ink() {
    smoke_pixels "$@" | awk '{
            hi = $3; lo = $3
            if ($4 > hi) hi = $4; if ($5 > hi) hi = $5
            if ($4 < lo) lo = $4; if ($5 < lo) lo = $5
            if (hi - lo > 80) {
                if (n == 0 || $1 < l) l = $1; if (n == 0 || $1 > r) r = $1
                if (n == 0 || $2 < t) t = $2; if (n == 0 || $2 > b) b = $2
                n++
            }
        } END { if (n > 0) printf "%d %d %d %d %d\n", n, l, t, r, b; else print "0 0 0 0 0" }'
}
# near A B: the two "count left top right bottom" lines show ink within 3 pixels on every side.
near() {
    echo "$1 $2" | awk '{ exit !($1 > 0 && $6 > 0 &&
        ($2 - $7) ^ 2 <= 9 && ($3 - $8) ^ 2 <= 9 && ($4 - $9) ^ 2 <= 9 && ($5 - $10) ^ 2 <= 9) }'
}

cd "$folder" || smoke_fail "no program folder"
smoke_start_program level.txt
smoke_wait_for_window
smoke_expect_line "$level_line"
sleep 2

# 4. Record a box, reset, replay. RecordingStart loads the level again and the recording
#    counts world steps from there; the box falls onto the floor right of the ball.
area="500 370 220 100"
xdotool key F6
smoke_expect_line "$level_line" 2 15
sleep 0.5
# The box stroke, away from the ball.
smoke_stroke 560,200 608,200 608,248 560,248 560,202
# The box falls and rests; the time until the reset is the time its replay rests on screen.
sleep 8
smoke_shot recorded
xdotool key F7
smoke_expect_line "$level_line" 3 15
sleep 1
smoke_shot reset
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
smoke_expect_line "$level_line" 4 15
found=0 last=""
for _ in $(seq 1 60); do
    sleep 0.3
    smoke_alive "the recording played"
    smoke_shot replayed
    now=$(ink replayed $area)
    if near "$drawn" "$now" && [ -n "$last" ] && near "$last" "$now"; then
        found=1
        break
    fi
    last=$now
done
[ -n "${SMOKE_KEEP_SHOTS:-}" ] && cp -r "$folder/data/recordings" "$SMOKE_KEEP_SHOTS"/
[ "$found" = 1 ] || smoke_fail "the replayed box is not where the drawn one rests (ink $now against $drawn)"
smoke_expect_line "$level_line" 5 15

# 5. The load menu over the level; button 2 (design (214, 603) 112 x 125) loads entry 2.
smoke_shot before_menu
xdotool key F5
sleep 3
smoke_shot load_menu
[ "$(smoke_changed before_menu load_menu 0 0 800 480 20)" -gt 20000 ] || smoke_fail "no load menu on the screen"
smoke_tap 211 416
smoke_expect_line "Loaded level: 2"
sleep 2
smoke_expect_line "Loaded level: data/levels/level_01_shapes.xml"
smoke_stop_program
smoke_check_logs "$smoke_log"
echo "PASSED: the time-played box, the login box and the upload form opened, took input and closed; a recording replayed its box; the load menu loaded level 2"
