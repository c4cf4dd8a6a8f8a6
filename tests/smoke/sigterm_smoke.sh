#!/usr/bin/env bash
# SIGTERM at many moments, under Xvfb, from a copy of the program folder: each run removes the
# options and the progress, starts the program, waits for a moment of what it does and signals
# it after one of several delays; the program must end by itself with status 0 (not the
# watchdog's 143) and write the options and the progress. The moments:
# 1. the load of a shipped level started by the start-up script;
# 2. the refusal of a level past a named bound, and the map that would open after it;
# 3. the map opened by the start-up script;
# 4. the editor reading and checking a level of many drawn boxes;
# 5. a save in the editor (Ctrl+S, its check and its write): the level file is whole after it.
# Only the status and the files are checked, never how long the end took: a busy machine may
# make it slow; the runs end within ten seconds or fail.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool python3

folder=$smoke_work/program
source_folder=$(dirname "$program")
smoke_copy_program "$folder" level_list.xml data
options=$folder/gameoptions.xml
progress=$folder/player_level_list.xml

# A level past the bound of 500 bodies, and one of 150 drawn boxes for the editor.
python3 - "$folder" << 'PY'
import sys
folder = sys.argv[1]
def level(bodies):
    return '<Level version="1.7.0"><World><Bodies>%s</Bodies></World></Level>' % "".join(bodies)
plain = '<Body><Position x="%d" y="3"/></Body>'
open(folder + "/data/editor/too_many_bodies.xml", "w").write(level(plain % (i % 20) for i in range(501)))
def box(i):
    x, y = 60 + (i % 15) * 50, 60 + (i // 15) * 40
    points = "".join("%d,%d;" % p for p in [(x - 20, y - 15), (x + 20, y - 15), (x + 20, y + 15),
                                            (x - 20, y + 15), (x - 20, y - 11)])
    return ('<Body><Position x="%g" y="%g"/><Shapes><Shape shape_type="2"><Density>0</Density><Vertices>'
            '<Vertex x="-0.6" y="-0.5"/><Vertex x="0.6" y="-0.5"/><Vertex x="0.6" y="0.5"/>'
            '<Vertex x="-0.6" y="0.5"/></Vertices></Shape></Shapes><Gfx type="drawing_collection">'
            '<DrawingData><DrawData version="1.3.1"><BrushFile>data/gfx/skribo_brush.xml</BrushFile>'
            '<Points><DrawData>%s</DrawData></Points></DrawData></DrawingData></Gfx></Body>'
            % (x / 32.0, y / 32.0, points))
open(folder + "/data/editor/many_boxes.xml", "w").write(level(box(i) for i in range(150)))
PY

keys=$(grep -E '^Keyboard::Bind\( "(escape|left_ctrl s)"' "$source_folder/autoexec.txt")
# script NAME SUBTASK LEVEL: a start-up script that starts the game's task on the level.
script() {
    {
        smoke_script_lines mouse
        printf '%s\n' "$keys"
        echo "StartTask( \"skribo\", \"Game\", 50, \"$2\", \"$3\" )"
    } > "$folder/$1.txt"
}
script load Game data/levels/hills_rope_bridge.xml
script refusal Game data/editor/too_many_bodies.xml
script map Game "?open_map?"
script editor Editor data/editor/many_boxes.xml

# wait_line PATTERN: waits up to fifteen seconds, in steps of 10 ms, for a log line matching
# the extended regular expression (the moment a run signals after).
wait_line() {
    for _ in $(seq 1 1500); do
        grep -Eq "$1" "$smoke_log" && return 0
        smoke_alive "waiting for \"$1\""
        sleep 0.01
    done
    smoke_fail "no log line matching \"$1\""
}

runs=0
# signal_after WHAT DELAY: sleeps the delay, sends SIGTERM, and checks the end and the files:
# the options are written; the progress too when the game ran (the editor alone reads no level
# list, and leaves the player's as it was).
signal_after() {
    sleep "$2"
    kill -TERM "$smoke_program_pid" 2> /dev/null
    smoke_expect_end "after SIGTERM $2 s after $1"
    grep -q "</GameOptions>" "$options" 2> /dev/null ||
        smoke_fail "no options written after SIGTERM $2 s after $1"
    grep -q "</LevelList>" "$progress" 2> /dev/null ||
        smoke_fail "no whole progress after SIGTERM $2 s after $1"
    # The refused level's own lines are what the refusal must say; any other error is a fault.
    grep -v "level 'data/editor/too_many_bodies.xml'" "$smoke_log" > "$smoke_work/run$runs.log"
    runs=$((runs + 1))
}

# start SCRIPT [KEEP]: a run from fresh options and, for the game, fresh progress; with KEEP
# (and in the editor) from the player's progress as the shipped list has it.
start() {
    rm -f "$options"
    if [ "$1" = editor ] || [ -n "${2:-}" ]; then
        cp "$folder/level_list.xml" "$progress"
    else
        rm -f "$progress"
    fi
    smoke_start_program "$1.txt"
}

# 1. The load: the level's line is written as its load begins; and from the window's opening
# (the window system's own start is not the program's to cut short).
for delay in 0 0.02 0.05 0.1 0.2; do
    start load
    wait_line "^Loaded level: data/levels/hills_rope_bridge.xml"
    signal_after "the level's load" "$delay"
done
# Signalled as the window opens, the game may not have read the player's progress yet (a slow
# build): it then leaves the player's file as it was, which must still be whole after.
for delay in 0 0.05; do
    start load keep
    wait_line "^myWidth"
    signal_after "the window's opening" "$delay"
done

# 2. The refusal and the map after it.
for delay in 0 0.05 0.1 0.2 0.3 0.4; do
    start refusal
    wait_line "holds 501 bodies"
    signal_after "a refusal" "$delay"
done

# 3. The map the start-up script opens, from the window's opening on: from the player's progress,
# as the game may not have read it yet when the signal comes.
for delay in 0 0.1 0.3; do
    start map keep
    wait_line "^Loaded level:|RemoveEveryThing|^myWidth"
    signal_after "the map's opening" "$delay"
done

# 4. The editor's read and check of its level.
for delay in 0 0.1 0.2 0.4; do
    start editor
    wait_line "^myWidth"
    signal_after "the editor's start" "$delay"
done

# 5. A save: Ctrl+S, then the signal while the editor checks and writes.
for delay in 0 0.05 0.1 0.3; do
    start editor
    smoke_wait_for_window "the editor"
    sleep 2
    smoke_alive "before the save"
    xdotool key --window "$smoke_window" ctrl+s
    signal_after "a save" "$delay"
    for saved in "$folder"/data/editor/level_*.xml; do
        [ -e "$saved" ] || continue
        grep -q "</Level>" "$saved" || smoke_fail "a save cut short by SIGTERM left $(basename "$saved") half written"
    done
done

smoke_check_logs "$smoke_work"/run*.log
echo "PASSED: $runs runs signalled at a load, a refusal, the map, the editor's check and a save ended with status 0 and wrote the options and the progress"
