# Shared by the smoke tests (sourced, not run): a private Xvfb display. Exit code 77 is what
# CTest reports as skipped.
smoke_skip=77
smoke_display=""
smoke_xvfb_pid=""

# smoke_start_xvfb TOOL...: checks that Xvfb, xdpyinfo and the given tools are installed,
# starts Xvfb on a free display and waits until it answers; sets smoke_display. Exits with
# 77 when a tool is missing or Xvfb cannot start.
smoke_start_xvfb() {
    local tool number_file
    for tool in Xvfb xdpyinfo "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIPPED: $tool is not installed"
            exit $smoke_skip
        fi
    done
    # The server picks a free display itself and names it on descriptor 3: a number chosen
    # here could be taken meanwhile by a test of another build running at the same time. It
    # never resets: by default it starts over whenever its last client leaves (xdpyinfo below),
    # and a program connecting meanwhile found no display, on a loaded machine for a second.
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$number_file" > /dev/null 2>&1 &
    smoke_xvfb_pid=$!
    for _ in $(seq 1 50); do
        if [ -s "$number_file" ]; then
            smoke_display=":$(head -n 1 "$number_file")"
            if DISPLAY=$smoke_display xdpyinfo > /dev/null 2>&1; then
                rm -f "$number_file"
                return 0
            fi
        fi
        kill -0 "$smoke_xvfb_pid" 2> /dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    echo "SKIPPED: Xvfb could not start"
    exit $smoke_skip
}

# Stops the Xvfb that smoke_start_xvfb started, if any.
smoke_stop_xvfb() {
    if [ -n "$smoke_xvfb_pid" ]; then
        kill "$smoke_xvfb_pid" 2> /dev/null
        wait "$smoke_xvfb_pid" 2> /dev/null
        smoke_xvfb_pid=""
    fi
}
