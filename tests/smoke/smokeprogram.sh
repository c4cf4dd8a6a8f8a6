# Shared by the smoke tests that run the real program under Xvfb (sourced, not run): a work
# folder with the program's log, the clean-up on exit, the start and end of the program, the
# waits every test needs, pictures of the window and their pixels, and the pointer and keys.
# The caller sets `program` (the executable) and may set `title`. Pictures are named: NAME
# stands for $smoke_work/NAME.png. Areas are given as X Y W H in the window's pixels, and
# colour conditions as awk expressions on r, g and b (0 to 255; x and y name the pixel).
source "$(dirname "${BASH_SOURCE[0]}")/xvfbdisplay.sh"
title=${title:-"Skribo Tinker - release 38"}
smoke_work=$(mktemp -d)
smoke_log=$smoke_work/program.log
smoke_program_pid=""
smoke_window=""
# Takes the window's pictures and reads their pixels: built with the test programs, beside
# the program folder (build/tests next to build/bin); named absolutely, as tests change folder.
smoke_window_picture=$(realpath -m "$(dirname "$program")/../tests/window-picture")

# Keeps pictures and logs when asked to, kills a program still running, stops Xvfb and
# removes the work folder.
smoke_cleanup() {
    if [ -n "${SMOKE_KEEP_SHOTS:-}" ]; then
        cp "$smoke_work"/*.png "$smoke_work"/*.log "$SMOKE_KEEP_SHOTS"/ 2> /dev/null
    fi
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

# smoke_start_display TOOL...: a private Xvfb display for everything that follows (skipped
# when a tool is missing).
smoke_start_display() {
    [ -x "$smoke_window_picture" ] || smoke_fail "no $smoke_window_picture: build the tests first"
    smoke_start_xvfb "$@"
    export DISPLAY=$smoke_display
}

# smoke_copy_program FOLDER ENTRY...: copies the program, its library, its packs (*.rmd) and
# the entries of its folder into FOLDER, and runs the copy from then on.
smoke_copy_program() {
    local folder=$1 source_folder entry
    shift
    source_folder=$(dirname "$program")
    mkdir -p "$folder"
    for entry in SkriboTinker libtesk.so "$@" "$source_folder"/*.rmd; do
        cp -r "$source_folder/$(basename "$entry")" "$folder/" || smoke_fail "cannot copy $entry"
    done
    program=$folder/SkriboTinker
}

# smoke_script_lines [window|mouse]: the start-up script's lines for the window and the event,
# keyboard, (mouse,) UI and graphics tasks, as the program's own script starts them; only the
# window and the event task with "window".
smoke_script_lines() {
    echo 'TaskLoad( "sdl" )'
    echo "StartTask( \"window\", \"Window\", 1000, 800, 480, 32, 0, 0, \"$title\" )"
    echo 'StartTask( "event", "Event", 10 )'
    [ "${1:-}" = window ] && return 0
    echo 'StartTask( "keyboard", "Keyboard" )'
    [ "${1:-}" = mouse ] && echo 'StartTask( "mouse", "Mouse" )'
    echo 'StartTask( "ui", "UI", 20 )'
    echo 'StartTask( "gfx", "Gfx", 500 )'
}

# smoke_start_program [ARGUMENT...]: starts the program in the background, its output in the
# log (emptied first); the tests' own dummy drivers must not reach it.
smoke_start_program() {
    : > "$smoke_log"
    env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$program" "$@" > "$smoke_log" 2>&1 &
    smoke_program_pid=$!
}

# smoke_wait_for_window [WHAT]: waits up to fifteen seconds, while the program lives, for the
# window titled $title and keeps its id in smoke_window (polling gently: the window system is
# shared with the program while it connects); fails naming WHAT.
smoke_wait_for_window() {
    smoke_window=""
    for _ in $(seq 1 30); do
        sleep 0.5
        smoke_window=$(xdotool search --name "$title" 2> /dev/null | head -n 1)
        [ -n "$smoke_window" ] && return 0
        kill -0 "$smoke_program_pid" 2> /dev/null || break
    done
    smoke_fail "${1:-the program} showed no window titled \"$title\""
}

# smoke_alive WHAT: the program must still run.
smoke_alive() {
    kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended while $1"
}

# smoke_expect_line PATTERN [COUNT [SECONDS]]: waits up to five seconds (or SECONDS) for
# COUNT (one) whole log lines matching the extended regular expression.
smoke_expect_line() {
    local count=${2:-1} seconds=${3:-5}
    for _ in $(seq 1 $((seconds * 10))); do
        [ "$(grep -Ecx "$1" "$smoke_log")" -ge "$count" ] && return 0
        sleep 0.1
    done
    smoke_fail "fewer than $count log lines matching \"$1\""
}

# smoke_expect_no_line PATTERN SECONDS: no whole log line may match within that time.
smoke_expect_no_line() {
    sleep "$2"
    if grep -Ex "$1" "$smoke_log"; then
        smoke_fail "unexpected log lines above"
    fi
}

# smoke_check_logs LOG...: no log may hold an "[ERROR]" line or one about a file that could
# not be read (the sound library's complaints about a machine without a sound card, and a
# display that did not answer at once, name no file of ours).
smoke_check_logs() {
    local log
    for log in "$@"; do
        if grep -v -e '^ALSA lib' -e 'X11 display' "$log" |
            grep -E '\[ERROR\]|[Cc]ould ?n.?t (load|open|read)|[Nn]o such file|missing'; then
            smoke_fail "$(basename "$log") names errors or missing files"
        fi
    done
}

# smoke_expect_end WHAT: waits up to ten seconds for the program to end by itself with exit 0.
smoke_expect_end() {
    local status
    for _ in $(seq 1 100); do
        if ! kill -0 "$smoke_program_pid" 2> /dev/null; then
            wait "$smoke_program_pid"
            status=$?
            smoke_program_pid=""
            [ "$status" = 0 ] || smoke_fail "the program ended with $status $1"
            return 0
        fi
        sleep 0.1
    done
    smoke_fail "the program did not end $1"
}

# smoke_stop_program: the program must still run; SIGTERM must end it with exit 0.
smoke_stop_program() {
    kill -0 "$smoke_program_pid" 2> /dev/null || smoke_fail "the program ended by itself"
    kill -TERM "$smoke_program_pid"
    smoke_expect_end "after SIGTERM"
}

# smoke_snap NAME: a picture of the window; false when none can be taken (why, in the log of
# the pictures).
smoke_snap() {
    "$smoke_window_picture" shot "$smoke_window" "$smoke_work/$1.png" 2>> "$smoke_work/pictures.log"
}

# smoke_shot NAME: a picture of the window, which must be taken.
smoke_shot() {
    smoke_snap "$1" || smoke_fail "no picture of the window"
}

# smoke_pixels NAME X Y W H: the pixels of the area as lines "x y r g b", in the picture's
# coordinates and 8 bits a channel.
smoke_pixels() {
    "$smoke_window_picture" pixels "$smoke_work/$1.png" "$2" "$3" "$4" "$5"
}

# smoke_pixel NAME X Y: the colour of one pixel as "r g b".
smoke_pixel() {
    smoke_pixels "$1" "$2" "$3" 1 1 | cut -d ' ' -f 3-
}

# smoke_select NAME X Y W H CONDITION: the pixels of the area that meet the condition.
smoke_select() {
    smoke_pixels "$1" "$2" "$3" "$4" "$5" |
        awk "{ x = \$1; y = \$2; r = \$3; g = \$4; b = \$5 } $6"
}

# smoke_count NAME X Y W H CONDITION: how many pixels of the area meet the condition.
smoke_count() {
    smoke_select "$@" | wc -l
}

# smoke_colour_is "R G B" CONDITION: whether the colour meets the condition.
smoke_colour_is() {
    echo "$1" | awk "{ r = \$1; g = \$2; b = \$3; exit !($2) }"
}

# smoke_changed NAME_A NAME_B X Y W H [FUZZ]: how many pixels of the area differ between the
# two pictures (by more than FUZZ percent, none by default).
smoke_changed() {
    "$smoke_window_picture" changed "$smoke_work/$1.png" "$smoke_work/$2.png" "$3" "$4" "$5" "$6" "${7:-0}"
}

# smoke_differs NAME_A NAME_B X Y W H: whether the two pictures differ inside the area.
smoke_differs() {
    [ "$(smoke_changed "$@")" -gt 0 ]
}

# smoke_wait_for_colour SECONDS X Y CONDITION WHAT [W H]: takes pictures of the window (as
# "wait") until a pixel of the area (one pixel unless W and H are given) meets the condition,
# for at most that many seconds; fails naming WHAT.
smoke_wait_for_colour() {
    local colour
    for _ in $(seq 1 $(($1 * 4))); do
        smoke_snap wait && [ -n "$(smoke_select wait "$2" "$3" "${6:-1}" "${7:-1}" "$4" | head -n 1)" ] &&
            return 0
        smoke_alive "waiting for $5"
        sleep 0.25
    done
    colour=$(smoke_pixel wait "$2" "$3" 2> /dev/null)
    smoke_fail "no $5 (pixel ($2, $3) is ${colour:-unreadable})"
}

# smoke_move X Y: the pointer to a place of the window.
smoke_move() {
    xdotool mousemove --window "$smoke_window" "$1" "$2"
}

# smoke_tap X Y: a tap (press and release of the left button) at a place of the window.
smoke_tap() {
    smoke_move "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4
}

# smoke_tap_design X Y W H: a tap at the centre of a rectangle of the 1024 x 768 design space,
# at the screen's scale.
smoke_tap_design() {
    smoke_tap $(awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
        'BEGIN { printf "%d %d", (x + w / 2) * 0.781, (y + h / 2) * 0.625 }')
}

# smoke_stroke X,Y...: a press at the first point, moves 3 pixels apart and 10 ms apart
# through the others, a release, all in one xdotool run.
smoke_stroke() {
    local moves
    moves=$(echo "$@" | awk -v w="$smoke_window" '{
        split($1, p, ","); x = p[1]; y = p[2]
        for (i = 2; i <= NF; i++) {
            split($i, q, ","); n = int(sqrt((q[1] - x) ^ 2 + (q[2] - y) ^ 2) / 3); if (n < 1) n = 1
            for (k = 1; k <= n; k++)
                printf " mousemove --window %s %d %d sleep 0.01", w,
                    x + (q[1] - x) * k / n, y + (q[2] - y) * k / n
            x = q[1]; y = q[2]
        } }')
    xdotool mousemove --window "$smoke_window" "${1%,*}" "${1#*,}" sleep 0.05 mousedown 1 $moves mouseup 1
}

# smoke_type TEXT: types the text into the window that has the keys.
smoke_type() {
    xdotool type --delay 50 "$1"
}

# smoke_popup_script_lines LEVEL: the start-up script's lines for the game with no level and
# the keys of its pop-ups: F3 the login box, F4 the upload form for the level, Escape and
# Return.
smoke_popup_script_lines() {
    smoke_script_lines
    echo 'StartTask( "skribo", "Game", 50 )'
    echo 'Keyboard::Bind( "f3", "Game::OpenPopUp( popup_login )" )'
    echo "Keyboard::Bind( \"f4\", \"Game::OpenPopUp( popup_upload, $1 )\" )"
    echo 'Keyboard::Bind( "escape", "Game::EscPressed()" )'
    echo 'Keyboard::Bind( "return", "Game::EnterPressed()" )'
}

# The gold rim of a pop-up's panel.
smoke_rim='r > 200 && g > 170 && b < 160'

# smoke_open_popup KEY X Y WHAT: presses the key that opens a pop-up until its rim shows at
# the pixel, again every three seconds for at most thirty, then waits until the rim stands
# still. A pop-up asked for while the one before is still sliding away is not opened, one that
# slides is not closed, and how long a slide takes depends on the machine (a sanitizer build
# is several times slower, a loaded machine slower still). The three seconds are the clock's:
# on a loaded machine a look at the window takes far longer than on an idle one, and a count
# of looks made a lost press cost a minute.
smoke_open_popup() {
    local colour="" start=$SECONDS pressed
    while [ $((SECONDS - start)) -lt 30 ]; do
        xdotool key "$1"
        pressed=$SECONDS
        while [ $((SECONDS - pressed)) -lt 3 ]; do
            if smoke_snap wait && colour=$(smoke_pixel wait "$2" "$3") &&
                smoke_colour_is "$colour" "$smoke_rim"; then
                smoke_wait_still "$2" "$3" "$4"
                return 0
            fi
            smoke_alive "waiting for $4"
            sleep 0.2
        done
    done
    smoke_fail "no $4 (the rim's pixel ($2, $3) is ${colour:-unreadable})"
}

# smoke_wait_still X Y WHAT: waits, ten seconds at most, until a strip of the window around the
# pixel is the same in two pictures 0.3 s apart (what shows there has ended its slide).
smoke_wait_still() {
    local left=$(($1 - 40)) top=$(($2 - 4))
    smoke_snap still_a
    for _ in $(seq 1 33); do
        sleep 0.3
        smoke_snap still_b || continue
        smoke_differs still_a still_b "$left" "$top" 80 8 || return 0
        cp "$smoke_work/still_b.png" "$smoke_work/still_a.png"
        smoke_alive "waiting for $3 to stand still"
    done
    smoke_fail "$3 never stood still"
}

# The game's first screens: the logo's paper reaches the left edge of the window; the main
# menu's page is torn there, over the dark desk; the ink of the menu's buttons.
smoke_logo_paper='r > 200 && g > 200 && b > 190'
smoke_menu_desk='r > 40 && r < 80 && g > 55 && g < 95 && b > 75 && b < 115'
smoke_menu_ink='b > r + 40 && b > g + 20 && r < 120'

# smoke_wait_for_start_screens: waits up to fifteen seconds each for the logo, the main menu's
# desk and its "Options" button, as a player sees them after the start.
smoke_wait_for_start_screens() {
    smoke_wait_for_colour 15 5 240 "$smoke_logo_paper" "logo"
    smoke_wait_for_colour 15 5 240 "$smoke_menu_desk" "main menu"
    smoke_wait_for_main_menu 15 "options button"
}

# smoke_wait_for_main_menu SECONDS WHAT: waits for the letters of the main menu's "Options"
# button, in whatever language: ink in a band across the middle of its label.
smoke_wait_for_main_menu() {
    smoke_wait_for_colour "$1" 380 334 "$smoke_menu_ink" "$2" 40 8
}

# smoke_stars LIST: the stars a player's level list records collected.
smoke_stars() {
    grep -o '<StarData [^>]*value="1"' "$1" 2> /dev/null | wc -l
}

# smoke_completed LIST LEVEL: whether the player's level list records the level completed.
smoke_completed() {
    [ -f "$1" ] && tr -d '\n' < "$1" |
        grep -q "filename=\"$2\"[^>]*completed=\"1\"\|completed=\"1\"[^>]*filename=\"$2\""
}

# smoke_wait_for_completion LIST LEVEL STARS: waits up to fifteen seconds for the player's
# level list to record the level completed and that many stars collected.
smoke_wait_for_completion() {
    for _ in $(seq 1 60); do
        smoke_completed "$1" "$2" && [ "$(smoke_stars "$1")" -ge "$3" ] && break
        smoke_alive "waiting for $2 to complete"
        sleep 0.25
    done
    [ -f "$1" ] || smoke_fail "no $(basename "$1") after $2"
    smoke_completed "$1" "$2" || smoke_fail "$2 is not recorded completed: $(cat "$1")"
    [ "$(smoke_stars "$1")" = "$3" ] ||
        smoke_fail "$(smoke_stars "$1") stars recorded after $2, not $3: $(cat "$1")"
}
