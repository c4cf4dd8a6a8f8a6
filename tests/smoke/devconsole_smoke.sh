#!/usr/bin/env bash
# The debug task and the developer console in a real window under Xvfb (xdotool): the frame
# counter shows "Fps: " and a number at the top left; F12 (bound by the script) shows the
# "Dev-tool" window; a statement typed into its input line runs on Return and its echo and
# result appear in the window; F12 hides it again, and the widget demonstration's backdrop
# shows where it stood; SIGTERM ends the program with exit 0.
# The counter's "Fps: " must match, pixel for pixel, the same text echoed in the console
# (both use the built-in font). Exit 77 (reported as skipped) when Xvfb or the X tools are
# missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool
# In a copy of the program folder, as the program writes into its own folder.
smoke_copy_program "$smoke_work/program" data

# The white pixels (every channel above 230) of an area of a picture, as sorted "x y" lines
# relative to the area.
white_mask() {
    smoke_select "$@" 'r > 230 && g > 230 && b > 230' |
        awk -v ox="$2" -v oy="$3" '{print $1 - ox, $2 - oy}' | sort
}
white_count() {
    smoke_count "$@" 'r > 230 && g > 230 && b > 230'
}

{
    smoke_script_lines
    cat << 'SCRIPT'
StartTask( "widgetdemo", "WidgetDemo", 100 )
StartTask( "debug", "Debug", 10 )
Keyboard::Bind( "f12", "Debug::ToggleConsole()", 1 )
SCRIPT
} > "$smoke_work/dev.txt"
smoke_start_program "$smoke_work/dev.txt"
smoke_wait_for_window

# The counter's text is set once a second has passed: "Fps: " in four cells of 8 x 15 pixels,
# then the number.
counter=0
for _ in $(seq 1 20); do
    sleep 0.5
    smoke_shot counter
    counter=$(white_count counter 0 0 32 15)
    [ "$counter" -gt 20 ] && break
done
[ "$counter" -gt 20 ] || smoke_fail "no frame counter at the top left ($counter white pixels)"
[ "$(white_count counter 40 0 32 15)" -gt 5 ] || smoke_fail "the frame counter shows no number"

smoke_move 500 300
xdotool key F12
sleep 0.5
smoke_shot shown
# The console stands at (7, 6) to (319, 131), on the demonstration's backdrop.
covered=$(smoke_changed counter shown 80 20 230 80)
[ "$covered" -gt 15000 ] || smoke_fail "F12 showed no console window (only $covered pixels changed where it stands)"

# The input line is the window's bottom 20 pixels; a tap gives it the keys.
smoke_tap 150 121
smoke_type "Fps: "
xdotool key Return
smoke_expect_line "Fps: ?"
sleep 0.5
smoke_shot echo
# The newest log line sits just above the input line, from (7, 96).
white_mask counter 0 0 32 15 > "$smoke_work/counter.mask"
white_mask echo 7 96 32 15 > "$smoke_work/echo.mask"
differing=$(comm -3 "$smoke_work/counter.mask" "$smoke_work/echo.mask" | wc -l)
[ "$differing" = 0 ] || smoke_fail "the counter's \"Fps: \" and the console's differ in $differing pixels"

smoke_type "x = Not( 0 )"
xdotool key Return
smoke_expect_line "x = Not\( 0 \)"
smoke_expect_line "1"
sleep 0.5
smoke_shot result
result=$(white_count result 7 96 300 15)
above=$(white_count result 7 81 300 15)
[ "$result" -gt 5 ] && [ "$result" -lt 60 ] || smoke_fail "the result line shows $result white pixels, not one digit"
[ "$above" -gt "$result" ] || smoke_fail "the statement's echo is not above its result"

xdotool key F12
sleep 0.5
smoke_shot hidden
left=$(smoke_changed counter hidden 80 20 230 80)
[ "$left" = 0 ] || smoke_fail "F12 did not hide the console window ($left pixels still changed)"

smoke_stop_program
smoke_check_logs "$smoke_log"
echo "PASSED: frame counter, console shown and hidden, a typed statement ran and showed its result"
