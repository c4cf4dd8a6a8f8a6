# Shared by the smoke tests (sourced, not run): a private Xvfb display. Exit code 77 is what
# CTest reports as skipped.
smoke_skip=77
smoke_display=""
smoke_xvfb_pid=""

# smoke_start_xvfb TOOL...: checks that Xvfb, xdpyinfo and the given tools are installed,
# starts Xvfb on a free display and waits until it answers; sets smoke_display. Exits with
# 77 when a tool is missing, no display number is free or Xvfb cannot start.
smoke_start_xvfb() {
    local tool number
    for tool in Xvfb xdpyinfo "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIPPED: $tool is not installed"
            exit $smoke_skip
        fi
    done
    for number in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
            smoke_display=":$number"
            break
        fi
    done
    if [ -z "$smoke_display" ]; then
        echo "SKIPPED: no free X display number"
        exit $smoke_skip
    fi
    Xvfb "$smoke_display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
    smoke_xvfb_pid=$!
    for _ in $(seq 1 50); do
        if DISPLAY=$smoke_display xdpyinfo > /dev/null 2>&1; then
            return 0
        fi
        kill -0 "$smoke_xvfb_pid" 2> /dev/null || break
        sleep 0.1
    done
    echo "SKIPPED: Xvfb could not start on $smoke_display"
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
