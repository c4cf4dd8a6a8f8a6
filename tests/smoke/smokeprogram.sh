# Shared by the smoke tests that run the real program under Xvfb (sourced after
# xvfbdisplay.sh, not run): a work folder with the program's log, the clean-up on exit, and
# the waits every test needs. The caller sets `program` and `title`.
smoke_work=$(mktemp -d)
smoke_log=$smoke_work/program.log
smoke_program_pid=""

# Kills a program still running, stops Xvfb and removes the work folder.
smoke_cleanup() {
    if [ -n "$smoke_program_pid" ] && kill -0 "$smoke_program_pid" 2> /dev/null; then
        kill -KILL "$smoke_program_pid" 2> /dev/null
    fi
    smoke_stop_xvfb
    rm -rf "$smoke_work"
}
trap smoke_cleanup EXIT

# smoke_fail MESSAGE: reports the failure with every log of the work folder and exits 1.
smoke_fail() {
    echo "FAILED: $1"
    local log
    for log in "$smoke_work"/*.log; do
        [ -e "$log" ] && { echo "--- $(basename "$log") ---"; cat "$log"; }
    done
    exit 1
}

# smoke_start_program [ARGUMENT...]: starts the program in the background, its output in the
# log; the tests' own dummy drivers must not reach it.
smoke_start_program() {
    env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$program" "$@" > "$smoke_log" 2>&1 &
    smoke_program_pid=$!
}

# smoke_wait_for_window [PID]: waits up to fifteen seconds, while the process lives, for the
# window titled $title and prints its id (polling gently: the window system is shared with
# the program while it connects).
smoke_wait_for_window() {
    local pid=${1:-$smoke_program_pid} id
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

# smoke_expect_line PATTERN: waits up to five seconds for a whole log line matching the
# extended regular expression.
smoke_expect_line() {
    for _ in $(seq 1 50); do
        grep -Eqx "$1" "$smoke_log" && return 0
        sleep 0.1
    done
    smoke_fail "no log line matching \"$1\""
}

# smoke_wait_for_end PID: waits up to ten seconds for the process to end; its status is left
# in smoke_ended_status.
smoke_wait_for_end() {
    local pid=$1
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2> /dev/null; then
            wait "$pid"
            smoke_ended_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# smoke_stop_program: the program must still run; SIGTERM must end it with exit 0.
smoke_stop_program() {
    kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended by itself"
    kill -TERM "$smoke_program_pid"
    wait "$smoke_program_pid"
    local status=$?
    smoke_program_pid=""
    [ "$status" = 0 ] || smoke_fail "the program ended with $status after SIGTERM"
}
