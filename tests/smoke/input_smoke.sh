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
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool
# In a copy of the program folder, as the program writes into its own folder.
smoke_copy_program "$smoke_work/program" data

# The window and the event task, as the program's own start-up script starts them.
smoke_script_lines window > "$smoke_work/window.txt"

# 1. Escape bound to quit.
cp "$smoke_work/window.txt" "$smoke_work/escape.txt"
cat >> "$smoke_work/escape.txt" << 'SCRIPT'
StartTask( "keyboard", "Keyboard" )
Keyboard::Bind( "escape", "quit" )
SCRIPT
smoke_start_program "$smoke_work/escape.txt"
smoke_wait_for_window
smoke_move 400 240
xdotool key a
sleep 1
smoke_alive "a key that is not bound was pressed"
xdotool key Escape
smoke_expect_end "when Escape was pressed"

# 2. Recording a real click and drag, then replaying it.
recording="$smoke_work/recording.txt"
env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$recorder" record "$smoke_work/window.txt" "$recording" \
    > "$smoke_work/recorder.log" 2>&1 &
smoke_program_pid=$!
smoke_wait_for_window "the recorder"
smoke_move 100 100
sleep 0.3
xdotool mousedown 1
sleep 0.3
smoke_move 200 150
sleep 0.3
xdotool mouseup 1
smoke_expect_end "at the release"

head -n 1 "$recording" | grep -Eq '^[0-9]+$' || smoke_fail "the first line is not a time: $(head -n 1 "$recording")"
# The event task sends a move to the button before the press.
expected=$'mm 100 100\nmd 1\nmm 200 150\nmu 1'
events=$(tail -n +2 "$recording" | cut -d ' ' -f 2-)
[ "$(echo "$events" | tail -n 4)" = "$expected" ] || smoke_fail "recorded events end with: $(echo "$events" | tail -n 4)"
tail -n +2 "$recording" | grep -Evq '^[0-9]+ (mm -?[0-9]+ -?[0-9]+|md [0-9]+|mu [0-9]+)$' &&
    smoke_fail "a recorded line is not an event: $(cat "$recording")"

replayed=$(SDL_VIDEODRIVER=dummy "$recorder" replay "$recording" 2> "$smoke_work/player.log") ||
    smoke_fail "the player did not replay every event"
[ "$replayed" = "$events" ] || smoke_fail "replayed: $replayed; recorded: $events"
smoke_check_logs "$smoke_log"
echo "PASSED: Escape ended the program; $(echo "$events" | wc -l) recorded events replayed in order"
