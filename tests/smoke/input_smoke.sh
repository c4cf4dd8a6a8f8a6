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

work=$(mktemp -d)
program_pid=""
cleanup() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2> /dev/null; then
        kill -KILL "$program_pid" 2> /dev/null
    fi
    smoke_stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
smoke_start_xvfb xdotool
export DISPLAY=$smoke_display

fail() {
    echo "FAILED: $1"
    for log in "$work"/*.log; do
        [ -e "$log" ] && { echo "--- $(basename "$log") ---"; cat "$log"; }
    done
    exit 1
}

# The window and the event task, as the program's own start-up script starts them.
cat > "$work/window.txt" << 'SCRIPT'
TaskLoad( "sdl" )
StartTask( "window", "Window", 1000, 800, 480, 32, 0, 0, "Skribo Tinker - release 38" )
StartTask( "event", "Event", 10 )
SCRIPT

# Waits for the window to appear (while the process lives) and prints its id.
wait_for_window() {
    local pid=$1 id
    for _ in $(seq 1 30); do
        sleep 0.5
        id=$(xdotool search --name "$title" 2> /dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2> /dev/null || return 1
    done
    return 1
}

# Waits up to ten seconds for the process to end; its status is left in ended_status.
wait_for_end() {
    local pid=$1
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2> /dev/null; then
            wait "$pid"
            ended_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# 1. Escape bound to quit.
cp "$work/window.txt" "$work/escape.txt"
cat >> "$work/escape.txt" << 'SCRIPT'
StartTask( "keyboard", "Keyboard" )
Keyboard::Bind( "escape", "quit" )
SCRIPT
env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$program" "$work/escape.txt" > "$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "$program_pid") || fail "the program showed no window titled \"$title\""
xdotool mousemove --window "$window" 400 240
xdotool key a
sleep 1
kill -0 "$program_pid" 2> /dev/null || fail "the program ended on a key that is not bound"
xdotool key Escape
wait_for_end "$program_pid" || fail "the program did not end when Escape was pressed"
program_pid=""
[ "$ended_status" = 0 ] || fail "the program ended with $ended_status after Escape"

# 2. Recording a real click and drag, then replaying it.
recording="$work/recording.txt"
env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$recorder" record "$work/window.txt" "$recording" \
    > "$work/recorder.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "$program_pid") || fail "the recorder showed no window"
xdotool mousemove --window "$window" 100 100
sleep 0.3
xdotool mousedown 1
sleep 0.3
xdotool mousemove --window "$window" 200 150
sleep 0.3
xdotool mouseup 1
wait_for_end "$program_pid" || fail "the recorder did not end at the release"
program_pid=""
[ "$ended_status" = 0 ] || fail "the recorder ended with $ended_status"

head -n 1 "$recording" | grep -Eq '^[0-9]+$' || fail "the first line is not a time: $(head -n 1 "$recording")"
# The event task sends a move to the button before the press.
expected=$'mm 100 100\nmd 1\nmm 200 150\nmu 1'
events=$(tail -n +2 "$recording" | cut -d ' ' -f 2-)
[ "$(echo "$events" | tail -n 4)" = "$expected" ] || fail "recorded events end with: $(echo "$events" | tail -n 4)"
tail -n +2 "$recording" | grep -Evq '^[0-9]+ (mm -?[0-9]+ -?[0-9]+|md [0-9]+|mu [0-9]+)$' &&
    fail "a recorded line is not an event: $(cat "$recording")"

replayed=$(SDL_VIDEODRIVER=dummy "$recorder" replay "$recording" 2> "$work/player.log") ||
    fail "the player did not replay every event"
[ "$replayed" = "$events" ] || fail "replayed: $replayed; recorded: $events"
echo "PASSED: Escape ended the program; $(echo "$events" | wc -l) recorded events replayed in order"
