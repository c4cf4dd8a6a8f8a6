#!/usr/bin/env bash
# What the game costs while nothing happens: its own CPU share (user and system time of the
# program's process, in per cent of one core) and its resident memory at rest in the main
# menu, on the island map, in a level, in a level whose one-line start script arms a timer that
# arms itself again every step, in the level with a small sign that a timer shows and hides
# every 500 ms, and in the editor on a level, with its menu closed and open,
# under Xvfb, with the X server's share beside it; then the cost of one full-screen flip into
# the same kind of window, beside a sprite-sized one (bench_flip run on the display). CI does
# not run it; run it by hand from the repository root after a build:
#
#   bench/idlecpu.sh [BUILD_DIR [SECONDS]]     defaults: build, 10 seconds a scene
#
# Target: at most 3 % of one core in each scene, 5 % with the editor's menu open (its veils
# drift on every 17 ms step, so the screen is drawn again on every step). With the menu open
# the memory may grow by the menu's own pictures (the five 800 x 480 veils, 7.3 MB) and the
# kept scene behind them (1.5 MB), not more. A process that does nothing but wake 60 times
# a second is measured first: on a loaded virtual machine that alone can cost 2 %. Pin it
# (taskset -c 2,3 bench/idlecpu.sh) on a shared machine; the figures are per cent of one core
# whatever the pinning.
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
# The player's own start-up script with the application task's sub-task SUBTASK opened on
# ARGUMENT.
scene_script() {
    grep -v '^StartTask( "skribo"' "$folder/autoexec.txt"
    echo "StartTask( \"skribo\", \"Game\", 50, \"$1\", \"$2\" )"
}
scene_script Game "?open_map?" > "$folder/map.txt"
scene_script Game "data/levels/meadow_bridge.xml" > "$folder/level.txt"
mkdir -p "$folder/data/bench"
sed -e 's|<Events />|<Events><OnEvent event="event_startup"><ExecuteScript>a = "SetTimeout( a, 1 )"; SetTimeout( a, 1 )</ExecuteScript></OnEvent></Events>|' \
    "$(dirname "$0")/../data/levels/meadow_bridge.xml" > "$folder/data/bench/rearming_timer.xml"
scene_script Game "data/bench/rearming_timer.xml" > "$folder/timer.txt"
# The same level with a sign of two strokes, 100 x 50 pixels, over one of its clouds, that a
# timer hides and shows every 500 ms: each show and hide fades the element's picture.
sign_stroke() {
    echo "<DrawData version=\"1.3.1\"><Color r=\"200\" g=\"60\" b=\"40\" a=\"255\"/><Points><DrawData>$1</DrawData></Points></DrawData>"
}
sign="<BackgroundElement id=\"sign\" type=\"show_always\"><BackgroundDrawingData>$(sign_stroke '500,40;628,40;628,120;500,120;500,40;')$(sign_stroke '500,40;628,120;')</BackgroundDrawingData><BackgroundFile>data/gfx/background_01.xml</BackgroundFile></BackgroundElement>"
blink='on = "Game::BackgroundShowElement( sign ); SetTimeout( off, 500 )"; off = "Game::BackgroundHideElement( sign ); SetTimeout( on, 500 )"; SetTimeout( off, 500 )'
sed -e "s|<Events />|<Events><OnEvent event=\"event_startup\"><ExecuteScript>$blink</ExecuteScript></OnEvent></Events>|" \
    -e "s|<BackgroundHandler />|<BackgroundHandler>$sign</BackgroundHandler>|" \
    "$(dirname "$0")/../data/levels/meadow_bridge.xml" > "$folder/data/bench/blinking_sign.xml"
scene_script Game "data/bench/blinking_sign.xml" > "$folder/sign.txt"
scene_script Editor "data/levels/meadow_bridge.xml" > "$folder/editor.txt"

# cpu_ns PID: nanoseconds the process has run on a CPU.
cpu_ns() {
    cut -d ' ' -f 1 "/proc/$1/schedstat"
}

# share PID BEFORE_NS START END: the process's CPU share since BEFORE_NS, in per cent.
share() {
    awk -v n=$(($(cpu_ns "$1") - $2)) -v s="$3" -v e="$4" 'BEGIN { printf "%.1f", n / 1e7 / (e - s) }'
}

# resident_mb PID: the process's resident memory in megabytes (MiB).
resident_mb() {
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# measure NAME PID: the process's and the X server's CPU share over $seconds seconds, and the
# process's resident memory at the end.
measure() {
    local program_before xvfb_before start end program_share xvfb_share
    program_before=$(cpu_ns "$2")
    xvfb_before=$(cpu_ns "$smoke_xvfb_pid")
    start=$(date +%s.%N)
    sleep "$seconds"
    end=$(date +%s.%N)
    program_share=$(share "$2" "$program_before" "$start" "$end")
    xvfb_share=$(share "$smoke_xvfb_pid" "$xvfb_before" "$start" "$end")
    printf '%-26s %5s %%   X server %5s %%   %6s MB\n' "$1" "$program_share" "$xvfb_share" "$(resident_mb "$2")"
}

# scene NAME [SCRIPT [KEY]]: starts the program, lets it settle (after pressing KEY, when
# given), measures, ends it.
scene() {
    smoke_start_program ${2:+"$2"}
    smoke_wait_for_window
    if [ "$1" = menu ]; then
        smoke_wait_for_start_screens
    fi
    # Loading, the fades and the map's camera are over by then.
    sleep 5
    if [ -n "${3:-}" ]; then
        # The editor's menu: its backdrop has faded in after three seconds.
        xdotool key --window "$smoke_window" "$3"
        sleep 5
    fi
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
scene blinking-sign "$folder/sign.txt"
scene editor "$folder/editor.txt"
scene "editor menu" "$folder/editor.txt" Escape
if [ -x "$build/bench/bench_flip" ]; then
    echo "Showing an 800 x 480 window of this display, whole and a 64 x 64 part of it:"
    env -u SDL_VIDEODRIVER "$build/bench/bench_flip" 2>&1 | grep -E '^BM_'
fi
