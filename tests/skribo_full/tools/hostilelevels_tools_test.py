"""levelcheck and levelpng on the hostile levels of tools/datagen/hostile_levels.py, each in the
program folder under the name it gives itself, as the game meets them: each tool reads the level
as the game does and gives the game's verdict (the levels the game refuses are refused with its
line, status 1), stays under the memory the game promises for any level, and never writes a
refused level: `levelcheck L --save L` leaves L as it was, `--save OUT` writes no OUT, and
levelpng writes no picture.
Beside them a level of 920 KB (230,000 elements nobody reads and one fixed body drawn as a
picture of 7.4 M pixels), which the game refuses for its elements and attributes before its tree
takes what they ask for, and the same level without the elements, which the game loads. Then what levelpng writes never takes the place of the file it read.

usage: hostilelevels_tools_test.py LEVELCHECK LEVELPNG DATAGEN_FOLDER WORK_FOLDER MEMORY_LIMIT_MB
(a limit of 0 measures nothing: a sanitizer build holds far more than the program does)
"""
import os
import shutil
import subprocess
import sys

tool_folder = os.path.dirname(os.path.abspath(sys.argv[1]))
levelcheck_name, levelpng_name = os.path.basename(sys.argv[1]), os.path.basename(sys.argv[2])
sys.path.insert(0, sys.argv[3])
work = os.path.abspath(sys.argv[4])
memory_limit_kb = int(sys.argv[5]) * 1024

from hostile_levels import BRUSH, bodies, draw_data, drawn_body, level_of, make_cases  # noqa: E402

FOLDER = "data/editor/hostile"

# The game's verdict on each level it refuses at its load (the start of what its refusal line says
# the level holds), measured by playing each level in the game; it loads every other one.
REFUSED = {
    "element_file_60": "background elements holding more than 200 strokes",
    "pictures_and_notes": "more than 50000 elements and attributes",
    "screen_bodies_480": "drawings and background elements that ask for shown pictures",
    "self_brush_60_spellings": "drawings and background elements that ask for strokes painting",
    "self_brush_jitter": "drawings and background elements that ask for strokes painting",
    "self_collection_380": "drawings and background elements that ask for pictures of more than",
    "self_collection_40": "drawings and background elements that ask for pictures of more than",
    "self_description_resize_2048": "drawings and background elements that ask for pictures of more than",
    "self_element_file_274x323": "background elements holding more than 200 strokes",
    "self_element_file_500x1500": "background elements holding more than 200 strokes",
    "self_element_file_500x400": "background elements holding more than 200 strokes",
    "notes_and_big_picture": "more than 50000 elements and attributes",
}

failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message)


def notes_and_picture(notes):
    """`notes` elements nobody reads, and a fixed body drawn with one frame of 4250 x 3450 in the
    design space: a picture of 7.4 M pixels, within the drawing budget with the paper behind."""
    frame = drawn_body(0, 0, [draw_data(BRUSH, [(0, 0), (4250, 0), (4250, 3450), (0, 3450), (0, 2)])])
    return level_of("<Notes>%s</Notes>\n" % ("<x/>" * notes) + bodies([frame]))


def make_program():
    """A program folder of the tools and the game's packs, linked (or copied) from the tools'
    own, so the levels can name themselves by their place in it."""
    program = os.path.join(work, "program")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(program, FOLDER))
    names = [levelcheck_name, levelpng_name, "libtesk.so"] + \
        [name for name in os.listdir(tool_folder) if name.endswith(".rmd")]
    for name in names:
        try:
            os.link(os.path.join(tool_folder, name), os.path.join(program, name))
        except OSError:
            shutil.copy2(os.path.join(tool_folder, name), os.path.join(program, name))
    return program


def run(program, arguments):
    """Runs a tool of the program folder from it: its status, its output and the most memory it
    held, in KB."""
    with open(os.path.join(work, "out"), "w+") as out:
        child = subprocess.Popen([os.path.join(program, arguments[0])] + arguments[1:], cwd=program,
                                 stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        return child.returncode, out.read(), usage.ru_maxrss


def check_memory(case, tool, held_kb):
    if memory_limit_kb and held_kb > memory_limit_kb:
        fail("%s: %s held %d KB, more than %d" % (case, tool, held_kb, memory_limit_kb))


def check_case(program, case, text):
    level = "%s/%s.xml" % (FOLDER, case)
    picture = os.path.join(work, case + ".png")
    refusal = REFUSED.get(case)
    line = "[ERROR] level '%s' holds %s" % (level, refusal)

    status, out, held = run(program, [levelpng_name, "save", level, picture])
    check_memory(case, "levelpng", held)
    if refusal:
        if status != 1 or os.path.exists(picture) or line not in out:
            fail("%s: levelpng does not refuse it as the game does (status %d): %s" % (case, status, out[-300:]))
    elif status != 0 or not os.path.exists(picture):
        fail("%s: levelpng gives no picture of a level the game loads: %s" % (case, out[-300:]))

    if refusal:
        elsewhere = os.path.join(work, case + ".saved.xml")
        status, out, _ = run(program, [levelcheck_name, level, "--save", elsewhere])
        if status != 1 or os.path.exists(elsewhere):
            fail("%s: the refused level is saved elsewhere (status %d)" % (case, status))
    # Saved over itself: written back when the game loads it, left as it was when not.
    status, out, held = run(program, [levelcheck_name, level, "--save", level])
    check_memory(case, "levelcheck", held)
    with open(os.path.join(program, level)) as saved:
        after = saved.read()
    if refusal:
        if status != 1 or line not in out:
            fail("%s: levelcheck does not refuse it as the game does (status %d): %s" % (case, status, out[-300:]))
        if after != text:
            fail("%s: the refused level was written over (%d bytes of %d left)" % (case, len(after), len(text)))
    elif status != 0 or not after.startswith('<Level version="1.7.0"'):
        fail("%s: levelcheck does not read and save a level the game loads: %s" % (case, out[-300:]))


def check_hostile_levels(program):
    cases = make_cases(lambda name: "%s/%s.xml" % (FOLDER, name))
    cases += [("notes_and_big_picture", notes_and_picture(230000)), ("big_picture", notes_and_picture(0))]
    for case, text in cases:
        with open(os.path.join(program, FOLDER, case + ".xml"), "w") as level:
            level.write(text)
    for case, text in cases:
        check_case(program, case, text)


def check_pictures_never_replace_what_was_read(program):
    level = os.path.join(work, "level.xml")
    text = '<Level version="1.7.0"><Ball x="120" y="300"/></Level>\n'
    with open(level, "w") as out:
        out.write(text)
    picture = os.path.join(work, "level.png")
    if run(program, [levelpng_name, "save", level, picture])[0] != 0:
        fail("levelpng cannot save the small level")
        return
    with open(picture, "rb") as saved:
        before = saved.read()
    status, out, _ = run(program, [levelpng_name, "stamp", picture, "7", os.path.join(work, ".", "level.png")])
    with open(picture, "rb") as kept:
        if status != 1 or kept.read() != before:
            fail("levelpng stamp writes the thumbnail over the level picture (status %d): %s" % (status, out))
    status, out, _ = run(program, [levelpng_name, "save", level, os.path.join(work, ".", "level.xml")])
    with open(level) as kept:
        if status != 1 or kept.read() != text:
            fail("levelpng save writes its picture over the level it read (status %d): %s" % (status, out))


def main():
    program = make_program()
    check_hostile_levels(program)
    check_pictures_never_replace_what_was_read(program)
    if failures:
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)
    print("levelcheck and levelpng on the hostile levels: every case passed")


if __name__ == "__main__":
    main()
