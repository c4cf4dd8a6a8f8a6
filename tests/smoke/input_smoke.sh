#!/usr/bin/env bash
# Real keys and stylus under Xvfb, pressed and clicked with xdotool:
# 1. the real program, started with a script that binds Escape to "quit", keeps running
#    through another key and ends by itself, with exit 0, when Escape is pressed;
# 2. the stylus recorder, fed a real press, drag and release through the event task and the
#    dispatcher, writes its start line and the events "mm", "md 1", "mm", "mu 1"; the player
#    replays the same events in the same order.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
recorder=$2
title="Skribo Tinker - release 38"
source "$(dirname "$0")/xvfbdisplay.sh"
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_xvfb xdotool
export DISPLAY=$smoke_display
work=$smoke_work

# The window and the event task, as the program's own start-up script starts them.
cat > "$work/window.txt" << 'SCRIPT'
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "Skribo Tinker - release 38" )
StartTask( "event", "Event", 10 )
SCRIPT

# 1. Escape bound to quit.
cp "$work/window.txt" "$work/escape.txt"
cat >> "$work/escape.txt" << 'SCRIPT'
StartTask( "keyboard", "Keyboard" )
Keyboard::Bind( "escape", "quit" )
SCRIPT
smoke_start_program "$work/escape.txt"
window=$(smoke_wait_for_window) || smoke_fail "the program showed no window titled \"$title\""
xdotool mousemove --window "$window" 400 240
xdotool key a
sleep 1
kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended on a key that is not bound"
xdotool key Escape
smoke_wait_for_end "$smoke_program_pid" || smoke_fail "the program did not end when Escape was pressed"
smoke_program_pid=""
[ "$smoke_ended_status" = 0 ] || smoke_fail "the program ended with $smoke_ended_status after Escape"

# 2. Recording a real click and drag, then replaying it.
recording="$work/recording.txt"
env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$recorder" record "$work/window.txt" "$recording" \
    > "$work/recorder.log" 2>&1 &
smoke_program_pid=$!
window=$(smoke_wait_for_window) || smoke_fail "the recorder showed no window"
xdotool mousemove --window "$window" 100 100
sleep 0.3
xdotool mousedown 1
sleep 0.3
xdotool mousemove --window "$window" 200 150
sleep 0.3
xdotool mouseup 1
smoke_wait_for_end "$smoke_program_pid" || smoke_fail "the recorder did not end at the release"
smoke_program_pid=""
[ "$smoke_ended_status" = 0 ] || smoke_fail "the recorder ended with $smoke_ended_status"

head -n 1 "$recording" | grep -Eq '^[0-9]+$' || smoke_fail "the first line is not a time: $(head -n 1 "$recording")"
# The event task sends a move to the button before the press.
expected=$'mm 100 100\nmd 1\nmm 200 150\nmu 1'
events=$(tail -n +2 "$recording" | cut -d ' ' -f 2-)
[ "$(echo "$events" | tail -n 4)" = "$expected" ] || smoke_fail "recorded events end with: $(echo "$events" | tail -n 4)"
tail -n +2 "$recording" | grep -Evq '^[0-9]+ (mm -?[0-9]+ -?[0-9]+|md [0-9]+|mu [0-9]+)$' &&
    smoke_fail "a recorded line is not an event: $(cat "$recording")"

replayed=$(SDL_VIDEODRIVER=dummy "$recorder" replay "$recording" 2> "$work/player.log") ||
    smoke_fail "the player did not replay every event"
[ "$replayed" = "$events" ] || smoke_fail "replayed: $replayed; recorded: $events"
echo "PASSED: Escape ended the program; $(echo "$events" | wc -l) recorded events replayed in order"
