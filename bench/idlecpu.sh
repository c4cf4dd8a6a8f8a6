#!/usr/bin/env bash
# What the game costs while nothing happens: its own CPU share (user and system time of the
# program's process, in per cent of one core) at rest in the main menu, on the island map, in
# a level and in a level whose one-line start script arms a timer that arms itself again every
# step, under Xvfb, with the X server's share beside it; then the cost of one
# full-screen flip into the same kind of window, beside a sprite-sized one (bench_flip run on
# the display). CI does not run it; run it by hand from the repository root after a build:
#
#   bench/idlecpu.sh [BUILD_DIR [SECONDS]]     defaults: build, 10 seconds a scene
#
# Target: at most 3 % of one core in each scene. A process that does nothing but wake 60 times
# a second is measured first: on a loaded virtual machine that alone can cost 2 %. Pin it (taskset -c 2,3 bench/idlecpu.sh) on a
# shared machine; the figures are per cent of one core whatever the pinning.
set -u
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
program=$build/bin/SkriboTinker
source "$(dirname "$0")/../tests/smoke/smokeprogram.sh"
smoke_start_display xdotool import

folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav level_list.xml data
# The map needs a level completed, so that it opens on the first island with a path drawn.
sed -e 's|completed="0" filename="data/levels/tutorial_draw_a_box.xml"|completed="1" filename="data/levels/tutorial_draw_a_box.xml"|' \
    "$folder/level_list.xml" > "$folder/player_level_list.xml"
# The player's own start-up script with the game opened on SCREEN (the last argument of the
# application task).
scene_script() {
    grep -v '^StartTask( "skribo"' "$folder/autoexec.txt"
    echo "StartTask( \"skribo\", \"Game\", 50, \"Game\", \"$1\" )"
}
scene_script "?open_map?" > "$folder/map.txt"
scene_script "data/levels/meadow_bridge.xml" > "$folder/level.txt"
mkdir -p "$folder/data/bench"
sed -e 's|<Events />|<Events><OnEvent event="event_startup"><ExecuteScript>a = "SetTimeout( a, 1 )"; SetTimeout( a, 1 )</ExecuteScript></OnEvent></Events>|' \
    "$(dirname "$0")/../data/levels/meadow_bridge.xml" > "$folder/data/bench/rearming_timer.xml"
scene_script "data/bench/rearming_timer.xml" > "$folder/timer.txt"

# cpu_ns PID: nanoseconds the process has run on a CPU.
cpu_ns() {
    cut -d ' ' -f 1 "/proc/$1/schedstat"
}

# share PID BEFORE_NS START END: the process's CPU share since BEFORE_NS, in per cent.
share() {
    awk -v n=$(($(cpu_ns "$1") - $2)) -v s="$3" -v e="$4" 'BEGIN { printf "%.1f", n / 1e7 / (e - s) }'
}

# measure NAME PID: the process's and the X server's CPU share over $seconds seconds.
measure() {
    local program_before xvfb_before start end program_share xvfb_share
    program_before=$(cpu_ns "$2")
    xvfb_before=$(cpu_ns "$smoke_xvfb_pid")
    start=$(date +%s.%N)
    sleep "$seconds"
    end=$(date +%s.%N)
    program_share=$(share "$2" "$program_before" "$start" "$end")
    xvfb_share=$(share "$smoke_xvfb_pid" "$xvfb_before" "$start" "$end")
    printf '%-26s %5s %%   X server %5s %%\n' "$1" "$program_share" "$xvfb_share"
}

# scene NAME [SCRIPT]: starts the program, lets it settle, measures, ends it.
scene() {
    smoke_start_program ${2:+"$2"}
    smoke_wait_for_window
    if [ "$1" = menu ]; then
        smoke_wait_for_start_screens
    fi
    # Loading, the fades and the map's camera are over by then.
    sleep 5
    smoke_alive "settling in the $1"
    smoke_snap "$1" && [ -n "${SMOKE_KEEP_SHOTS:-}" ] && cp "$smoke_work/$1.png" "$SMOKE_KEEP_SHOTS/"
    measure "game in the $1" "$smoke_program_pid"
    kill -TERM "$smoke_program_pid"
    smoke_expect_end "after SIGTERM in the $1"
}

echo "CPU share at rest, per cent of one core, over $seconds s each:"
# The floor of this machine: a process that only wakes 60 times a second, as the game's main
# loop does at rest.
python3 -c 'import time
t = time.monotonic()
while True:
    t += 1 / 60
    time.sleep(max(0, t - time.monotonic()))' &
floor_pid=$!
sleep 1
measure "a bare 60 Hz wake-up loop" "$floor_pid"
kill "$floor_pid"
scene menu
scene map "$folder/map.txt"
scene level "$folder/level.txt"
scene timed-level "$folder/timer.txt"
if [ -x "$build/bench/bench_flip" ]; then
    echo "Showing an 800 x 480 window of this display, whole and a 64 x 64 part of it:"
    env -u SDL_VIDEODRIVER "$build/bench/bench_flip" 2>&1 | grep -E '^BM_'
fi
