#!/usr/bin/env bash
# A level played as a player plays it, under Xvfb, from a copy of the program folder with a
# level list of two levels of its own; the test's start-up script starts the game ("skribo"
# as "Game") on the first, a level one box solves. With xdotool and pictures of the window:
# 1. the top-right button opens the in-game menu: continue, restart and quit show (no map
#    button: no star yet); continue closes it;
# 2. a box stroke drawn above the ball's left side falls on it and knocks it off its pillar
#    onto the star: the counter at the top left changes from "x 0" to "x 1", and the copy's
#    "player_level_list.xml" records the level completed and its star before anything ends;
# 3. over the map that then opens, the button and quit lead to the main menu, whose quit ends
#    the program with exit 0.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool

# The level: its file and the box stroke that solves it, in screen pixels.
level=data/levels/one_box.xml
stroke="335,210 383,210 383,258 335,258 335,212"

folder=$smoke_work/program
smoke_copy_program "$folder" autoexec.txt skribo07.wav data
rm -f "$folder/gameoptions.xml" "$folder/player_level_list.xml"
cat > "$folder/level_list.xml" << LIST
<LevelList version="2" show_map="1">
  <Level position="1" filename="$level" completed="0"/>
  <Level position="2" filename="data/levels/level_01_shapes.xml" completed="0"/>
</LevelList>
LIST
{
    smoke_script_lines mouse
    cat << SCRIPT
Keyboard::Bind( "escape", "Game::EscPressed()" )
StartTask( "skribo", "Game", 50, "Game", "$level" )
SCRIPT
} > "$folder/game.txt"

smoke_start_program game.txt
smoke_wait_for_window
smoke_expect_line "Loaded level: $level"
sleep 2
smoke_shot level

# The in-game menu: the cards' left ends (continue, restart, quit) cover the paper at their
# rows; the map's row stays paper.
smoke_tap 763 31
sleep 2.5
smoke_shot menu
smoke_alive "the menu was open"
for row in "225 236 continue" "214 281 restart" "241 371 quit"; do
    set -- $row
    smoke_differs level menu "$1" "$2" 20 8 || smoke_fail "no $3 button in the menu"
done
smoke_differs level menu 291 326 20 8 && smoke_fail "a map button without a star"
smoke_tap 400 240
sleep 0.5
smoke_shot continued
smoke_differs level continued 225 236 20 8 && smoke_fail "the menu stayed after continue"

# The box stroke; the ball rolls onto the star and the counter changes a second later.
smoke_stroke $stroke
list=$folder/player_level_list.xml
smoke_wait_for_completion "$list" "$level" 1
grep -q "<StarData id=\"${level}_s0\" value=\"1\"" "$list" || smoke_fail "no star recorded: $(cat "$list")"
smoke_shot counted
smoke_differs level counted 4 4 170 44 || smoke_fail "the counter did not change after the star"

# Over the map: the button, then quit; the main menu, then its quit.
smoke_tap 763 31
sleep 2.5
smoke_tap 400 375
smoke_wait_for_main_menu 10 "main menu after quit"
smoke_tap 400 378
smoke_expect_end "after the main menu's quit"
smoke_check_logs "$smoke_log"
echo "PASSED: menu with three buttons, continue, a box onto the star (x 1, recorded), quit to the main menu and out"
