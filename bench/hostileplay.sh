#!/usr/bin/env bash
# Plays each hostile level of tools/datagen/hostile_levels.py in a real window (Xvfb), as a
# player who was sent the file would (a level picture is opened in the editor, as an author
# opens one), and measures from outside what the game promises for any
# level: it loads or is refused within a second, the program stays under 64 MB, Escape is
# answered within a second, and SIGTERM ends the program in order (status 0, the options
# written) within a second. CI does not run it; run it by hand from the repository root after
# a build:
#
#   bench/hostileplay.sh [BUILD_DIR [CASE...]]     defaults: build, every case
#
# For each case it prints: how long after the game began the level's load its main loop
# answered a key, or refused the level (the load is over by then; a key pressed before the window
# takes the keys is lost, so the first figure is a little more than the load), the most memory the process held
# (VmHWM), how long Escape took to be answered during play, how long SIGTERM took to end the
# program, its exit status, whether the options file was written, and the level's own
# "[ERROR]" line (refused, ended) when it has one. Each key answered is seen in the log: the
# copy's start-up script binds F12, and Escape beside its own statement, to a statement naming
# a namespace that does not exist, which the console reports.
set -u
build=$(cd "${1:-build}" && pwd)
shift || true
program=$build/bin/SkriboTinker
source "$(dirname "$0")/../tests/smoke/smokeprogram.sh"
smoke_start_display xdotool
root=$(cd "$(dirname "$0")/.." && pwd)

folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav level_list.xml data
python3 "$root/tools/datagen/make_hostile_levels.py" "$folder" > /dev/null
hostile=$folder/data/editor/hostile
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    for script in "$hostile"/play_*.txt; do
        name=$(basename "$script" .txt)
        cases+=("${name#play_}")
    done
    # The level pictures, opened in the editor as an author opens a level picture from elsewhere.
    for picture in "$hostile"/*.png; do
        cases+=("$(basename "$picture")")
    done
fi

# answer_ms KEY TEXT SECONDS [OR_TEXT]: presses the key every 100 ms until a log line holds the
# text, or the other text (a refusal, whose message box then takes the keys; a key pressed
# before the window took the keys is lost); answers the time from the first press in ms, or "-"
# when none came.
answer_ms() {
    local start end
    start=$(now_ms)
    end=$((start + $3 * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        xdotool key "$1" 2> /dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            if grep -Fq "$2" "$smoke_log" || { [ -n "${4:-}" ] && grep -Fq "$4" "$smoke_log"; }; then
                echo $(($(now_ms) - start))
                return 0
            fi
            sleep 0.01
        done
    done
    echo "-"
}

# now_ms: milliseconds on the clock.
now_ms() {
    date +%s%3N
}

# wait_line PATTERN COUNT SECONDS: waits for COUNT log lines holding the text; answers the time
# it took in ms, or "-" when they did not come.
wait_line() {
    local start end
    start=$(now_ms)
    end=$((start + $3 * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        if [ "$(grep -Fc "$1" "$smoke_log")" -ge "$2" ]; then
            echo $(($(now_ms) - start))
            return 0
        fi
        sleep 0.01
    done
    echo "-"
}

peak_mb() {
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2> /dev/null
}

printf '%-34s %8s %8s %8s %9s %6s %7s  %s\n' case "load ms" "peak MB" "Esc ms" "TERM ms" status options "level's line"
cd "$folder" || exit 1
for case in "${cases[@]}"; do
    script=data/editor/hostile/probe_$case.txt
    if [ "${case%.png}" != "$case" ]; then
        sed -e "s|StartTask( \"skribo\", \"Game\", 50, \"Menu\", 1 )|StartTask( \"skribo\", \"Game\", 50, \"Editor\", \"data/editor/hostile/$case\" )|" \
            autoexec.txt > "$script.start"
        opened="New window created"
    else
        cp "$hostile/play_$case.txt" "$script.start"
        opened="Loaded level: data/editor/hostile/$case"
    fi
    sed -e 's|Keyboard::Bind( "escape", "Game::EscPressed()" )|Keyboard::Bind( "escape", "Game::EscPressed(); EscapeAnswered::Probe()" )|' \
        "$script.start" > "$script"
    rm -f "$script.start"
    echo 'Keyboard::Bind( "f12", "KeyAnswered::Probe()" )' >> "$script"
    rm -f gameoptions.xml
    smoke_start_program "$script"
    load=$(wait_line "$opened" 1 20)
    loaded=$(answer_ms F12 "KeyAnswered" 10 "[ERROR] level")
    # The level plays: its timers and scripts do what they were made to do.
    sleep 2
    escape=$(answer_ms Escape "EscapeAnswered" 10)
    sleep 0.5
    xdotool key Escape 2> /dev/null
    sleep 2
    peak=$(peak_mb "$smoke_program_pid")
    start=$(now_ms)
    kill -TERM "$smoke_program_pid" 2> /dev/null
    status=running
    while [ $(($(now_ms) - start)) -lt 5000 ]; do
        if ! kill -0 "$smoke_program_pid" 2> /dev/null; then
            wait "$smoke_program_pid"
            status=$?
            break
        fi
        sleep 0.01
    done
    term=$(($(now_ms) - start))
    [ "$status" = running ] && kill -KILL "$smoke_program_pid" 2> /dev/null
    smoke_program_pid=""
    options=no
    [ -s gameoptions.xml ] && options=yes
    line=$(grep -E "^\[ERROR\] level (picture )?'" "$smoke_log" | head -n 1 | cut -c 1-110)
    [ "$load" = - ] && loaded=-
    printf '%-34s %8s %8s %8s %9s %6s %7s  %s\n' "$case" "$loaded" "$peak" "$escape" "$term" "$status" "$options" "$line"
    rm -f "$script"
done
