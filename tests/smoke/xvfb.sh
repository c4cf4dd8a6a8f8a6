# Shared by the smoke tests; sourced, not run. start_xvfb starts Xvfb on a free display and
# sets `display`, or exits 77 (reported as skipped) when Xvfb or the X tools are missing or
# Xvfb cannot start. The EXIT trap stops the program in `program_pid` (when set), Xvfb and
# removes `log`.
skip=77
log=$(mktemp)
program_pid=""
xvfb=""

cleanup() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2> /dev/null; then
        kill -KILL "$program_pid" 2> /dev/null
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2> /dev/null
        wait "$xvfb" 2> /dev/null
    fi
    rm -f "$log"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $1"
    echo "--- program log ---"
    cat "$log"
    exit 1
}

start_xvfb() {
    local tool number_file
    for tool in Xvfb xwininfo xdpyinfo "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIPPED: $tool is not installed"
            exit $skip
        fi
    done
    # The server picks a free display itself and names it on descriptor 3: choosing one here
    # would race with smoke tests running at the same time.
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$number_file" > /dev/null 2>&1 &
    xvfb=$!
    display=""
    for _ in $(seq 1 50); do
        if [ -s "$number_file" ]; then
            display=":$(head -n 1 "$number_file")"
            if DISPLAY=$display xdpyinfo > /dev/null 2>&1; then
                rm -f "$number_file"
                return 0
            fi
        fi
        if ! kill -0 "$xvfb" 2> /dev/null; then
            break
        fi
        sleep 0.1
    done
    rm -f "$number_file"
    echo "SKIPPED: Xvfb could not start"
    exit $skip
}

# Starts the program (arguments: the program and its own arguments) in the display, without
# the tests' dummy drivers, with its output in the log.
start_program() {
    env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER DISPLAY="$display" "$@" > "$log" 2>&1 &
    program_pid=$!
}

# Waits until a window with the title exists; its xwininfo text goes to `geometry`.
wait_for_window() {
    geometry=""
    for _ in $(seq 1 30); do
        sleep 0.5
        if geometry=$(DISPLAY=$display xwininfo -name "$1" 2> /dev/null); then
            return 0
        fi
        geometry=""
        kill -0 "$program_pid" 2> /dev/null || fail "the program ended before its window appeared"
    done
    fail "no window titled \"$1\""
}

# Ends the program by SIGTERM and expects exit 0.
stop_program() {
    kill -0 "$program_pid" 2> /dev/null || fail "the program ended by itself"
    kill -TERM "$program_pid"
    wait "$program_pid"
    local status=$?
    program_pid=""
    [ "$status" = 0 ] || fail "the program ended with $status after SIGTERM"
}
