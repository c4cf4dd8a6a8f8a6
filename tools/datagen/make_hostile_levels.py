#!/usr/bin/env python3
"""Writes the hostile levels of hostile_levels.py into a program folder, to be played by hand
and timed by the level load benchmark: PROGRAM_FOLDER/data/editor/hostile/<case>.xml, each
naming itself by that name, and beside each a start-up script play_<case>.txt that starts the
game as autoexec.txt does, on that level instead of the menu. The hostile level pictures lie
beside them as <case>.png, to be opened in the editor and timed by the benchmark of level
picture loads.

Run from the repository root:  python3 tools/datagen/make_hostile_levels.py [PROGRAM_FOLDER]
(build/bin when none is given). Then, from the program folder (the names through /proc/self/cwd
name a level only when the game runs there):

    cd build/bin && ./SkriboTinker data/editor/hostile/play_<case>.txt
    cd build/bin && ./levelcheck data/editor/hostile/<case>.xml --run 3
    cd build/bin && ./levelpng load data/editor/hostile/<case>.png
"""

import os
import sys

from hostile_levels import make_cases, make_picture_cases

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/editor/hostile"
MENU_START = 'StartTask( "skribo", "Game", 50, "Menu", 1 )'


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin")
    with open(os.path.join(ROOT, "skribo_full", "autoexec.txt")) as script:
        autoexec = script.read()
    if MENU_START not in autoexec:
        sys.exit("autoexec.txt no longer starts the menu with " + MENU_START)
    folder = os.path.join(program, FOLDER)
    os.makedirs(folder, exist_ok=True)
    cases = make_cases(lambda case: "%s/%s.xml" % (FOLDER, case))
    for name, text in cases:
        with open(os.path.join(folder, name + ".xml"), "w") as level:
            level.write(text)
        start = 'StartTask( "skribo", "Game", 50, "Game", "%s/%s.xml" )' % (FOLDER, name)
        with open(os.path.join(folder, "play_%s.txt" % name), "w") as script:
            script.write(autoexec.replace(MENU_START, start))
    pictures = make_picture_cases()
    for name, picture in pictures:
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(picture)
    print("wrote %d levels and their start-up scripts, and %d level pictures, in %s"
          % (len(cases), len(pictures), folder))


if __name__ == "__main__":
    main()
