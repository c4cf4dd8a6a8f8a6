#!/usr/bin/env bash
# The level editor as a developer uses it, under Xvfb, from a copy of the program folder; the
# test's start-up script opens the editor ("skribo" as "Game", sub-task "Editor") on the empty
# level. With xdotool, pictures of the window and the files the editor writes:
# 1. a box stroke becomes a body (its ink shows);
# 2. the pointer at the bottom edge slides the toolbar up; a star and the ball are dragged from
#    it onto the level;
# 3. Ctrl+S saves a new "data/editor/level_01.xml" and leaves the empty level as it was;
# 4. the toolbar's start button runs the level: the ball moves, and "current_edit.tmp" equals
#    the saved file; the stop menu's button stops the run and the ball is back where it was;
# 5. a second Ctrl+S writes the same bytes again, and says so at the top of the screen;
# 6. a second star, not saved: F6 plays the level as it stands in the game (through
#    "current_edit.tmp"), F6 there brings the same edits back to the editor, and Ctrl+S then
#    saves them under the level's name;
# 7. a level the game refuses (501 bodies) opened in the editor: the screen says why, and Ctrl+S
#    saves a new level and leaves the refused file byte for byte.
# The empty level has a ground at the bottom edge.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool

folder=$smoke_work/program
source_folder=$(dirname "$program")
smoke_copy_program "$folder" skribo07.wav level_list.xml data
rm -f "$folder/gameoptions.xml" "$folder/player_level_list.xml" "$folder"/data/editor/level_*.xml \
    "$folder/data/editor/current_edit.tmp"
# The editor's keys as the default start-up script binds them.
keys=$(grep -E '^Keyboard::Bind\( "(escape|left_ctrl s|f5|f6)"' "$source_folder/autoexec.txt")
[ "$(printf '%s\n' "$keys" | wc -l)" = 4 ] || smoke_fail "the start-up script lacks the editor's keys"
{
    smoke_script_lines mouse
    printf '%s\n' "$keys"
    echo 'StartTask( "skribo", "Game", 50, "Editor", "data/editor/empty_level.xml" )'
} > "$folder/editor.txt"
template=$folder/data/editor/empty_level.xml
saved=$folder/data/editor/level_01.xml
template_sum=$(md5sum < "$template")

# drag X1 Y1 X2 Y2: presses at the first point and releases at the second, moving in steps.
drag() {
    smoke_move "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    for k in $(seq 1 20); do
        smoke_move $(($1 + ($3 - $1) * k / 20)) $(($2 + ($4 - $2) * k / 20))
        sleep 0.02
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}
# Brings the toolbar up: the pointer in the band at the bottom edge, then time to slide.
show_toolbar() {
    smoke_move "$1" 472
    sleep 1.2
}
key() {
    xdotool key --window "$smoke_window" "$1"
    sleep 0.6
}
# yellow NAME X Y W H: how many pixels of the area are a star's yellow.
yellow() {
    smoke_count "$@" 'r > 200 && g > 150 && b < 100'
}
# red NAME X Y W H: how many pixels of the area are the ball's red.
red() {
    smoke_count "$@" 'r > 150 && g < 110 && b < 90'
}
# ball_y NAME: the top of the ball's red in the column the ball was dropped in, above the
# drawn box (its red too) wherever it goes (0 without any).
ball_y() {
    smoke_select "$1" 300 100 80 340 'r > 150 && g < 110 && b < 90' |
        awk 'n == 0 || $2 < top { top = $2 } { n++ } END { print n ? top : 0 }'
}
# save: Ctrl+S, then waits up to five seconds for the editor's line about it.
save() {
    local before
    before=$(grep -c "^Editor: saved level" "$smoke_log")
    key ctrl+s
    smoke_expect_line "Editor: saved level.*" $((before + 1))
}
# The toolbar's drag buttons and start button, and the stop menu's button, shown (screen pixels).
star_button="337 445"
ball_button="236 448"
start_button="678 445"
stop_button="670 440"

smoke_start_program editor.txt
smoke_wait_for_window
sleep 2
smoke_alive "the editor opened"
smoke_move 400 150
sleep 0.5
smoke_shot empty
[ "$(smoke_count empty 2 440 16 40 'r < 150 && g < 130 && b < 110')" -gt 20 ] ||
    smoke_fail "the empty level has no ground at the bottom edge"

# 1. A box: its ink shows where it was drawn.
smoke_stroke 300,250 380,250 380,300 300,300 300,252
sleep 0.3
smoke_move 400 150
sleep 0.5
smoke_shot box
smoke_differs empty box 296 246 8 58 || smoke_fail "no box where the stroke was drawn"

# 2. The toolbar slides up; a star and the ball come from it.
show_toolbar 600
smoke_shot toolbar
smoke_differs box toolbar 300 420 200 40 || smoke_fail "the toolbar did not slide up at the bottom edge"
drag $star_button 500 150
show_toolbar 600
drag $ball_button 340 150
smoke_move 400 350
sleep 1.2
smoke_shot placed
smoke_differs box placed 480 130 40 40 || smoke_fail "no star where it was dragged"
smoke_differs box placed 320 130 40 40 || smoke_fail "no ball where it was dragged"

# 3. Ctrl+S: a new level of the editor's folder; the empty level stays as it was.
save
[ -f "$saved" ] || smoke_fail "Ctrl+S wrote no data/editor/level_01.xml"
[ "$(md5sum < "$template")" = "$template_sum" ] || smoke_fail "the empty level was overwritten"
grep -q "da_ball" "$saved" || smoke_fail "the saved level has no ball"
grep -q "<Collectable " "$saved" || smoke_fail "the saved level has no star"
first_save=$(md5sum < "$saved")
sleep 0.5
smoke_shot saved

# 4. The start button runs the level: the ball falls; the stop button brings it back.
show_toolbar 600
smoke_tap $start_button
sleep 1.1
smoke_alive "the level ran"
smoke_shot running
[ "$(ball_y running)" -gt $(($(ball_y saved) + 10)) ] || smoke_fail "the ball did not fall in the run"
cmp -s "$folder/data/editor/current_edit.tmp" "$saved" ||
    smoke_fail "current_edit.tmp differs from the saved level"
smoke_move 670 472
sleep 1.2
smoke_tap $stop_button
sleep 0.1
smoke_move 400 350
sleep 1.2
smoke_shot stopped
# The ball's wax ring is painted afresh when the level is rebuilt: its red is counted.
[ "$(red stopped 320 130 40 40)" -gt 50 ] || smoke_fail "the ball is not back after the stop"

# 5. The level after the run is the level before it; the save shows its notice on the screen.
save
smoke_shot notice
[ "$(md5sum < "$saved")" = "$first_save" ] || smoke_fail "the level changed across the run: $(diff \
    "$folder/data/editor/current_edit.tmp" "$saved")"
smoke_differs stopped notice 250 10 300 30 || smoke_fail "the save showed nothing on the screen"

# 6. An unsaved second star goes to the game and back, then is saved.
show_toolbar 600
drag $star_button 600 250
smoke_move 400 350
sleep 1.2
smoke_shot edited
[ "$(yellow edited 580 230 40 40)" -gt 50 ] || smoke_fail "no second star where it was dragged"
key F6
smoke_expect_line "Loaded level: data/editor/current_edit.tmp"
sleep 1
smoke_alive "the game took the edits"
smoke_shot game
[ "$(yellow game 580 230 40 40)" -gt 50 ] || smoke_fail "the game does not play the unsaved star"
[ "$(grep -c "<Collectable " "$saved")" = 1 ] || smoke_fail "the unsaved star was saved on the way"
key F6
# A level opened in the editor starts its undo history.
smoke_expect_line "UndoQueue size: 1" 2
sleep 0.5
smoke_alive "back in the editor"
smoke_move 400 350
sleep 0.5
smoke_shot back
[ "$(yellow back 580 230 40 40)" -gt 50 ] || smoke_fail "the unsaved star did not come back from the game"
save
[ "$(grep -c "<Collectable " "$saved")" = 2 ] || smoke_fail "Ctrl+S after the game did not save both stars"
smoke_stop_program
smoke_check_logs "$smoke_log"

# 7. A level past the body limit opens without its name; a save goes to a new file. (The
# level reader's refusal is an [ERROR] line of this run's log.)
refused=$folder/data/editor/level_07.xml
{
    printf '<Level version="1.7.0"><World><Bodies>'
    for _ in $(seq 1 501); do printf '<Body/>'; done
    printf '</Bodies></World></Level>'
} > "$refused"
refused_sum=$(md5sum < "$refused")
sed 's|"data/editor/empty_level.xml"|"data/editor/level_07.xml"|' "$folder/editor.txt" > "$folder/refused.txt"
smoke_start_program refused.txt
smoke_wait_for_window "the refused level"
smoke_expect_line "\[WARNING\] Editor: level_07.xml cannot be opened: it holds 501 bodies, more than 500. A save makes a new level."
smoke_move 400 150
sleep 1
smoke_shot refused
smoke_differs empty refused 150 10 500 40 || smoke_fail "the screen does not say the level cannot be opened"
save
[ "$(md5sum < "$refused")" = "$refused_sum" ] || smoke_fail "the refused level was written over"
[ -f "$folder/data/editor/level_02.xml" ] || smoke_fail "Ctrl+S on the refused level made no new level_02.xml"
smoke_stop_program

echo "PASSED: a box, a star and the ball from the toolbar, saved as level_01.xml, run and stopped unchanged, an unsaved star played in the game and back, then saved; a refused level told, saved as a new level and left as it was"
