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
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool import convert compare
export DISPLAY=$smoke_display
work=$smoke_work

# The white pixels (every channel above 230) of a part of a picture, as sorted "x y" lines
# relative to the part.
white_mask() {
    convert "$1" -crop "$2" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $3 > 230 && $4 > 230 && $5 > 230 {print $1, $2}' | sort
}
white_count() {
    white_mask "$1" "$2" | wc -l
}
# Pixels that differ between the same part of two pictures.
changed_pixels() {
    local count
    count=$(compare -metric AE -crop "$3" "$1" "$2" null: 2>&1)
    echo "${count%%.*}"
}
shoot() {
    import -window "$window" "$1" 2> /dev/null || smoke_fail "no picture of the window"
}

cat > "$work/dev.txt" << 'SCRIPT'
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "Skribo Tinker - release 38" )
StartTask( "event", "Event", 10 )
StartTask( "keyboard", "Keyboard" )
StartTask( "ui", "UI", 20 )
StartTask( "gfx", "Gfx", 500 )
StartTask( "widgetdemo", "WidgetDemo", 100 )
StartTask( "debug", "Debug", 10 )
Keyboard::Bind( "f12", "Debug::ToggleConsole()", 1 )
SCRIPT
smoke_start_program "$work/dev.txt"
window=$(smoke_wait_for_window) || smoke_fail "no window titled \"$title\""

# The counter's text is set once a second has passed: "Fps: " in four cells of 8 x 15 pixels,
# then the number.
counter=0
for _ in $(seq 1 20); do
    sleep 0.5
    shoot "$work/counter.png"
    counter=$(white_count "$work/counter.png" 32x15+0+0)
    [ "$counter" -gt 20 ] && break
done
[ "$counter" -gt 20 ] || smoke_fail "no frame counter at the top left ($counter white pixels)"
[ "$(white_count "$work/counter.png" 32x15+40+0)" -gt 5 ] || smoke_fail "the frame counter shows no number"

xdotool mousemove --window "$window" 500 300
xdotool key F12
sleep 0.5
shoot "$work/shown.png"
# The console stands at (7, 6) to (319, 131), on the demonstration's backdrop.
covered=$(changed_pixels "$work/counter.png" "$work/shown.png" 230x80+80+20)
[ "$covered" -gt 15000 ] || smoke_fail "F12 showed no console window (only $covered pixels changed where it stands)"

# The input line is the window's bottom 20 pixels; a tap gives it the keys.
xdotool mousemove --window "$window" 150 121
sleep 0.2
xdotool click 1
sleep 0.2
xdotool type --delay 40 "Fps: "
xdotool key Return
smoke_expect_line "Fps: ?"
sleep 0.5
shoot "$work/echo.png"
# The newest log line sits just above the input line, from (7, 96).
white_mask "$work/counter.png" 32x15+0+0 > "$work/counter.mask"
white_mask "$work/echo.png" 32x15+7+96 > "$work/echo.mask"
differing=$(comm -3 "$work/counter.mask" "$work/echo.mask" | wc -l)
[ "$differing" = 0 ] || smoke_fail "the counter's \"Fps: \" and the console's differ in $differing pixels"

xdotool type --delay 40 "x = Not( 0 )"
xdotool key Return
smoke_expect_line "x = Not\( 0 \)"
smoke_expect_line "1"
sleep 0.5
shoot "$work/result.png"
result=$(white_count "$work/result.png" 300x15+7+96)
above=$(white_count "$work/result.png" 300x15+7+81)
[ "$result" -gt 5 ] && [ "$result" -lt 60 ] || smoke_fail "the result line shows $result white pixels, not one digit"
[ "$above" -gt "$result" ] || smoke_fail "the statement's echo is not above its result"

xdotool key F12
sleep 0.5
shoot "$work/hidden.png"
left=$(changed_pixels "$work/counter.png" "$work/hidden.png" 230x80+80+20)
[ "$left" = 0 ] || smoke_fail "F12 did not hide the console window ($left pixels still changed)"

smoke_stop_program
echo "PASSED: frame counter, console shown and hidden, a typed statement ran and showed its result"
