#!/usr/bin/env bash
# Level sharing in the real program under Xvfb, from a copy of its program folder, driven
# with xdotool through key bindings of the test's own start-up script:
# 1. F3 opens the login box; an e-mail address, Tab, a password and Return log in; with no
#    sharing service the login fails at once ("Login failed :(") and a message box says why;
#    Return closes it, the login box opens again and Escape closes that;
# 2. F4 opens the upload form; a level name is typed and Return sends it; not being logged
#    in, the upload fails at once ("You have to be logged in to upload levels") and its
#    message box shows; Return closes it;
# 3. the program ends with exit 0 on SIGTERM, and no file of its folder or of the temporary
#    folder, nor its log, holds the password.
# Whether a pop-up is shown is read from the gold rim of its panel in a picture of the window.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
built=$1
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert
export DISPLAY=$smoke_display
work=$smoke_work
password="tulipSecret42"
email="ann@example.com"

folder=$work/program
mkdir -p "$folder" "$work/tmp"
source_folder=$(dirname "$built")
for entry in SkriboTinker libtesk.so skribo07.wav data "$source_folder"/*.rmd; do
    cp -r "$source_folder/$(basename "$entry")" "$folder/"
done
rm -f "$folder/gameoptions.xml" "$folder/updates/userinfo.xml"
program=$folder/SkriboTinker
export TMPDIR=$work/tmp

cat > "$work/share.txt" << 'SCRIPT'
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "Skribo Tinker - release 38" )
StartTask( "event", "Event", 10 )
StartTask( "keyboard", "Keyboard" )
StartTask( "ui", "UI", 20 )
StartTask( "gfx", "Gfx", 500 )
StartTask( "skribo", "Game", 50 )
Keyboard::Bind( "f3", "Game::OpenPopUp( popup_login )" )
Keyboard::Bind( "f4", "Game::OpenPopUp( popup_upload, data/levels/level_01_shapes.xml )" )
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

# open_popup KEY X Y WHAT: presses the key that opens a pop-up until its rim shows. A pop-up
# asked for while the one before is still sliding away is not opened, and how long that slide
# takes depends on the machine (a sanitizer build is several times slower).
open_popup() {
    local rgb
    for _ in 1 2 3; do
        xdotool key "$1"
        for _ in $(seq 1 25); do
            rgb=$(pixel "$2" "$3")
            echo "$rgb" | awk '{exit !($1 > 200 && $2 > 170 && $3 < 160)}' && return 0
            kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended"
            sleep 0.2
        done
    done
    smoke_fail "$4: the rim at ($2, $3) is not shown (pixel $rgb)"
}

smoke_start_program "$work/share.txt"
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""
sleep 1
xdotool mousemove --window "$window" 700 40

# 1. The login box: panel (215, 156) 368 x 163.
open_popup F3 500 158 "the login box"
xdotool type --delay 50 "$email"
xdotool key Tab
xdotool type --delay 50 "$password"
xdotool key Return
smoke_expect_line "Login failed :\("
# The message box: panel (197, 156) 406 x 106.
expect_rim 400 158 shown "the login's message box"
# Its left rim lies outside the login box, so it tells the two apart.
expect_rim 199 200 shown "the login's message box's left rim"
sleep 0.5
import -window "$window" "$work/login_message.png" 2> /dev/null
[ -n "${SHARE_SMOKE_SHOTS:-}" ] && cp "$work/login_message.png" "$SHARE_SMOKE_SHOTS/"
xdotool key Return
expect_rim 199 200 gone "the login's message box after Return"
expect_rim 500 158 shown "the login box again after the message box"
xdotool key Escape
expect_rim 500 158 gone "the login box after Escape"
sleep 1

# 2. The upload form: panel (213, 106) 372 x 304.
open_popup F4 520 107 "the upload form"
sleep 1
import -window "$window" "$work/upload_form.png" 2> /dev/null
[ -n "${SHARE_SMOKE_SHOTS:-}" ] && cp "$work/upload_form.png" "$SHARE_SMOKE_SHOTS/"
xdotool type --delay 50 "My level"
xdotool key Return
smoke_expect_line ".*You have to be logged in to upload levels"
expect_rim 400 158 shown "the upload's message box"
sleep 0.5
import -window "$window" "$work/upload_message.png" 2> /dev/null
[ -n "${SHARE_SMOKE_SHOTS:-}" ] && cp "$work/upload_message.png" "$SHARE_SMOKE_SHOTS/"
xdotool key Return
sleep 1

smoke_stop_program
if grep -rl --binary-files=text -- "$password" "$folder" "$work/tmp" "$smoke_log"; then
    smoke_fail "the password was written to the files above"
fi
[ -f "$folder/updates/userinfo.xml" ] || echo "note: no user information was written"
echo "PASSED: login and upload failed at once with their message boxes; no file holds the password"
