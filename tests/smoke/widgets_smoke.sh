#!/usr/bin/env bash
# The widget demonstration with a real stylus under Xvfb (xdotool): the program, started
# with demo_widgets.txt, must switch its lamp when the button is clicked, start the blinking
# when the check box is clicked, take typed text into its field (Return reports it), follow a drag of the window's bottom-right corner (the
# button then sits further right and down, where a second click switches the lamp off) and
# end with exit 0 on SIGTERM. The demonstration logs each reaction.
# Exit 77 (reported as skipped) when Xvfb or the X tools are missing or Xvfb cannot start.
set -u
program=$1
source "$(dirname "$0")/smokeprogram.sh"
smoke_start_display xdotool
# In a copy of the program folder, as the program writes into its own folder.
smoke_copy_program "$smoke_work/program" demo_widgets.txt data

smoke_start_program demo_widgets.txt
smoke_wait_for_window
sleep 1

# Positions in the window: the demonstration's window spans (200, 100) to (600, 360), its
# button (220, 150) 160 x 40, its check box (220, 210) 200 x 32, its text field (220, 270)
# 300 x 36.
smoke_tap 300 170
smoke_expect_line "WidgetDemo: lamp on"
smoke_tap 240 226
smoke_expect_line "WidgetDemo: blinking on"
smoke_tap 300 288
smoke_type "Hello widgets"
# Editing keys: the caret goes back before the "s", which Delete removes.
xdotool key --delay 50 Left Delete Return
smoke_expect_line 'WidgetDemo: text "Hello widget"'

# The corner doubles the window's growth onto the button's centre: the window grows by
# (100, 80) and the button's centre (300, 170) moves by (75, 52).
smoke_move 598 358
sleep 0.2
xdotool mousedown 1
for step in 620,380 660,410 700,440; do
    smoke_move "${step%,*}" "${step#*,}"
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
smoke_tap 375 222
smoke_expect_line "WidgetDemo: lamp off"

smoke_stop_program
smoke_check_logs "$smoke_log"
echo "PASSED: the widgets answered real clicks, typing and a corner drag"
