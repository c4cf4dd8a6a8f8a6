#!/usr/bin/env python3
"""Writes the hostile levels of hostile_levels.py into a program folder, to be played by hand
and timed by the level load benchmark: PROGRAM_FOLDER/data/editor/hostile/<case>.xml, each
naming itself by that name, and beside each a start-up script play_<case>.txt that starts the
game as autoexec.txt does, on that level instead of the menu. The hostile level pictures lie
beside them as <case>.png, to be opened in the editor and timed by the benchmark of level
picture loads. The levels at the named bounds of bound_levels.py (the level at every bound, an
author's 300 drawn boxes at the picture budget, levels one step past each bound) go beside
them into PROGRAM_FOLDER/data/editor/bounds/, with their start-up scripts. The build writes
them into build/testlevels, laid out as a program folder, for the tests that play them.

Run from the repository root:  python3 tools/datagen/make_hostile_levels.py [PROGRAM_FOLDER]
(build/bin when none is given). Then, from the program folder (the names through /proc/self/cwd
name a level only when the game runs there):

    cd build/bin && ./SkriboTinker data/editor/hostile/play_<case>.txt
    cd build/bin && ./levelcheck data/editor/hostile/<case>.xml --run 3
    cd build/bin && ./levelpng load data/editor/hostile/<case>.png
"""

import os
import sys

import bound_levels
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
    cases = make_cases(lambda case: "%s/%s.xml" % (FOLDER, case))
    write_levels(program, FOLDER, [(name + ".xml", text) for name, text in cases], autoexec)
    pictures = make_picture_cases()
    for name, picture in pictures:
        write_if_changed(os.path.join(folder, name + ".png"), picture)
    bounds = bound_levels.make_cases(bound_levels.FOLDER)
    write_levels(program, bound_levels.FOLDER, bounds, autoexec)
    print("wrote %d levels and their start-up scripts, and %d level pictures, in %s; %d files at the "
          "named bounds in %s" % (len(cases), len(pictures), folder, len(bounds), bound_levels.FOLDER))


def write_if_changed(path, data):
    """Writes the file unless it holds the data already, so a build that writes them again
    leaves the files' times as they were."""
    data = data.encode() if isinstance(data, str) else data
    if os.path.exists(path):
        with open(path, "rb") as old:
            if old.read() == data:
                return
    with open(path, "wb") as out:
        out.write(data)


def write_levels(program, folder, files, autoexec):
    """Writes the files into the program's folder, and beside each level a start-up script
    play_<case>.txt that plays it (files that are no level to play, element files, have none)."""
    os.makedirs(os.path.join(program, folder), exist_ok=True)
    for name, text in files:
        write_if_changed(os.path.join(program, folder, name), text)
        if not text.startswith("<Level"):
            continue
        start = 'StartTask( "skribo", "Game", 50, "Game", "%s/%s" )' % (folder, name)
        write_if_changed(os.path.join(program, folder, "play_%s.txt" % name[:-len(".xml")]),
                         autoexec.replace(MENU_START, start))


if __name__ == "__main__":
    main()
