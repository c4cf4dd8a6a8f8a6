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
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool
password="tulipSecret42"
email="ann@example.com"

folder=$smoke_work/program
mkdir -p "$smoke_work/tmp"
smoke_copy_program "$folder" skribo07.wav data
rm -f "$folder/gameoptions.xml" "$folder/updates/userinfo.xml"
export TMPDIR=$smoke_work/tmp

smoke_popup_script_lines data/levels/level_01_shapes.xml > "$smoke_work/share.txt"

smoke_start_program "$smoke_work/share.txt"
smoke_wait_for_window
sleep 1
smoke_move 700 40

# 1. The login box: panel (215, 156) 368 x 163.
smoke_open_popup F3 500 158 "login box"
smoke_type "$email"
xdotool key Tab
smoke_type "$password"
xdotool key Return
smoke_expect_line "Login failed :\("
# The message box: panel (197, 156) 406 x 106.
smoke_wait_for_colour 8 400 158 "$smoke_rim" "rim of the login's message box"
# Its left rim lies outside the login box, so it tells the two apart.
smoke_wait_for_colour 8 199 200 "$smoke_rim" "left rim of the login's message box"
sleep 0.5
smoke_shot login_message
xdotool key Return
smoke_wait_for_colour 8 199 200 "!($smoke_rim)" "end of the login's message box after Return"
smoke_wait_for_colour 8 500 158 "$smoke_rim" "login box again after the message box"
xdotool key Escape
smoke_wait_for_colour 8 500 158 "!($smoke_rim)" "end of the login box after Escape"
sleep 1

# 2. The upload form: panel (213, 106) 372 x 304.
smoke_open_popup F4 520 107 "upload form"
sleep 1
smoke_shot upload_form
smoke_type "My level"
xdotool key Return
smoke_expect_line ".*You have to be logged in to upload levels"
smoke_wait_for_colour 8 400 158 "$smoke_rim" "rim of the upload's message box"
sleep 0.5
smoke_shot upload_message
xdotool key Return
sleep 1

smoke_stop_program
if grep -rl --binary-files=text -- "$password" "$folder" "$smoke_work/tmp" "$smoke_log"; then
    smoke_fail "the password was written to the files above"
fi
[ -f "$folder/updates/userinfo.xml" ] || echo "note: no user information was written"
smoke_check_logs "$smoke_log"
echo "PASSED: login and upload failed at once with their message boxes; no file holds the password"
