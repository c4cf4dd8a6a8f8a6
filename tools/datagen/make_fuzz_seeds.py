#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under fuzz/corpus/<target>/.

Each seed is one of our own files, or a small one made here in the form its reader expects:
the game's XML, sprite, brush and font files are copied from data/; packs, stroke files,
script lines, expressions, recordings, options files and outlines are written from the
tables below. A fuzzer starts from these and mutates them, so every seed shows one part of
its format (an empty pack, a pack of two files, a stroke with both point lists ...).
The folders are emptied first, so the corpus is exactly what this program makes. A target
whose seeds take minutes to run once also gets a few of them under fuzz/corpus-short/<target>/,
which a short run (fuzz/run for less than five minutes, as CI runs it) starts from instead.

Run from the repository root:  python3 tools/datagen/make_fuzz_seeds.py
"""

import os
import shutil
import struct
import sys

from hostile_levels import (BIG_PICTURE, LEVEL_TEXT_KEYS, PNG_SIGNATURE, level_of, level_picture, make_cases,
                            make_picture_cases, picture_body, picture_star, picture_with_texts, png_chunks,
                            spelling, stroke, text_chunk)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
SHORT_CORPUS = os.path.join(ROOT, "fuzz", "corpus-short")


def data_files(*suffixes, folders=("data",)):
    found = []
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            found += [os.path.join(base, n) for n in names if n.endswith(suffixes)]
    return sorted(found)


def pack(entries):
    """The pack format: a 32-bit count, 72-byte index entries (name in 64 bytes, offset,
    size), then the files' bytes; little-endian."""
    index_end = 4 + 72 * len(entries)
    head, body = struct.pack("<I", len(entries)), b""
    for name, content in entries:
        head += name.encode().ljust(64, b"\0") + struct.pack("<II", index_end + len(body), len(content))
        body += content
    return head + body


def outline(form, points):
    """A triangulation seed as the target reads it. FuzzedDataProvider takes every integer
    from the end of the data backwards: the form byte, the count (-1 + byte % 67), then per
    point x and y (on the grid -8 + byte % 17, times 12.5). Raw floats are left to mutation:
    their points are zero bytes."""
    read = [form, len(points) + 1]
    for x, y in points:
        if form & 2:
            read += [int(round(x / 12.5)) + 8, int(round(y / 12.5)) + 8]
        else:
            read += [0] * 8
    return bytes(reversed(read))


def hostile_body(x, y, points, gfx="<GameSpecificData>removeable</GameSpecificData>", brush="data/gfx/skribo_brush.xml"):
    """A small box body at the design-space point with a drawing through the design-space points."""
    drawn = "".join("%g,%g;" % p for p in points)
    return ('<Body><Position x="%g" y="%g"/><Shapes><Shape shape_type="2"><Density>1</Density><Vertices>'
            '<Vertex x="-0.5" y="-0.5"/><Vertex x="0.5" y="-0.5"/><Vertex x="0.5" y="0.5"/><Vertex x="-0.5" y="0.5"/>'
            '</Vertices></Shape></Shapes><Gfx type="drawing_collection">%s<DrawingData><DrawData version="1.3.1">'
            '<BrushFile>%s</BrushFile><Points><DrawData>%s</DrawData></Points></DrawData></DrawingData></Gfx></Body>\n'
            % (x, y, gfx, brush, drawn))


def hostile_level(bodies, start="Not( 0 )", ropes=""):
    return ('<Level version="1.7.0">\n<Events><OnEvent event="event_startup"><ExecuteScript>%s</ExecuteScript>'
            '</OnEvent></Events>\n<World><Bodies>\n%s</Bodies></World>\n<Ropes>%s</Ropes>\n</Level>\n'
            % (start.replace("&", "&amp;").replace("<", "&lt;"), "".join(bodies), ropes))


def scripted_floor(script):
    """A static floor whose collisions run the script, and a drawn box falling onto it."""
    floor = hostile_body(16, 22.4, [(0, 691), (1024, 691)],
                         '<GameSpecificData>floor</GameSpecificData><CollisionListener type="scripted">'
                         '<OnCollision limit_type="0"><ExecuteScript>%s</ExecuteScript></OnCollision>'
                         '</CollisionListener>' % script)
    return [floor.replace("<Density>1</Density>", "<Density>0</Density>"), hostile_body(16, 20, [(400, 400), (420, 420)])]


# The file names a level's script may pass to the commands that read a file: outside the program
# folder, absolute, with "..", with a drive.
FILE_NAMES_SCRIPT = ('Game::RecordingPlay( "../x" ); Game::DebugLoadShape( "/etc/passwd" ); '
                     'Game::DebugOpenRecording( "/tmp/x.tmp" ); Game::DebugLoadShape( data/../../x.xml ); '
                     'Game::RecordingPlay( "C:\\recording.xml" )')


# Levels a player might be sent: strokes reaching far away, more bodies than a level may hold,
# ropes of thousands of pieces, scripts that reach for the application or arm themselves for
# ever, brush names and scripts' file names outside the program folder, scripts that pile up
# forces, cursors and explosions, a file cut short.
HOSTILE_LEVELS = {
    "far_strokes.xml": hostile_level([hostile_body(2 + i % 10 * 2.5, 2 + i // 10 * 3,
                                                   [(100 + 20 * i, 100), (100 + 20 * i - 99000, 99000)])
                                      for i in range(40)]),
    "many_bodies.xml": hostile_level(['<Body><Position x="%d" y="%d"/><Shapes><Shape shape_type="0"><Radius>0.2'
                                      '</Radius></Shape></Shapes></Body>\n' % (60 + i % 40 * 20, 60 + i // 40 * 30)
                                      for i in range(501)]),
    "long_ropes.xml": hostile_level([], ropes="".join(
        '<RopeBody game_specific="da_rope_%d"><RopeData><Vertices>0,0;600,0;600,600;</Vertices></RopeData>'
        '</RopeBody>' % i for i in range(5))),
    "application_statements.xml": hostile_level(
        scripted_floor("Game::DevUpdateLevelMap(); Game::SaveLevel()"),
        'Game::CheatAllStars(); SetTimeout( "Game::OpenPopUp( popup_login )", 20 ); '
        'Game::MenuOpen( debug_runAutomatedTests = 1 ); Game::Not( RecordingStart )'),
    "timer_bomb.xml": hostile_level(scripted_floor("Not( 0 )"),
                                    'bomb = "SetTimeout( bomb, 1 ); SetTimeout( bomb, 1 )"; SetTimeout( bomb, 1 )'),
    "deep_scripts.xml": hostile_level(scripted_floor('SetTimeout( deep, 0 )'),
                                      'deep = "SetTimeout( deep, 0 ); SetTimeout( deep, 0 )"; SetTimeout( deep, 0 )'),
    "reset_loop.xml": hostile_level(scripted_floor("Game::Reset()"), "Game::Reset()"),
    "file_names.xml": hostile_level(scripted_floor('Game::DebugLoadShape( "C:\\x.xml" )'), FILE_NAMES_SCRIPT),
    "script_storms.xml": hostile_level(
        scripted_floor("Game::LoadNextLevel()"),
        'f = "Game::PhysicsAddConstantForce( floor, 0, 0 ); Game::MousePushCursor( 1 ); '
        'Game::PhysicsAddExplosion( 0, 0, 50, 1 ); Game::OptionsReload(); '
        'Game::DebugLoadShape( data/x.xml ); SetTimeout( f, 1 )"; ' + "; ".join(["SetTimeout( f, 1 )"] * 50)),
    "brush_names.xml": hostile_level([hostile_body(5 + 3 * i, 5, [(100 + 50 * i, 100), (120 + 50 * i, 130)],
                                                   brush=name)
                                      for i, name in enumerate(["/etc/passwd", "../../../../etc/passwd",
                                                                "/proc/self/mem"])]),
}
HOSTILE_LEVELS["cut_short.xml"] = HOSTILE_LEVELS["timer_bomb.xml"][:700]


# Shapes whose cost once grew faster than their size (small versions; the benchmark of level
# loads reads them): many unknown children, background elements naming the full-screen picture,
# stars and pins, a tag's attributes out of name order or without names, a long start script.
HOSTILE_LEVELS.update({
    "unknown_children.xml": level_of("<World><Bodies>%s</Bodies></World>" % ("<x/>" * 2000)),
    "external_elements.xml": level_of("<Background><BackgroundHandler>%s</BackgroundHandler></Background>" % "".join(
        '<ExternalBackgroundElement filename="data/gfx/background_01.xml" id="e%d"/>' % i for i in range(40))),
    "many_stars.xml": level_of("<Collectables>%s</Collectables>" % "".join(
        '<Collectable><Position x="%d" y="%d"/><Radius>10</Radius></Collectable>' % (40 + i % 20 * 45, 40 + i // 20 * 30)
        for i in range(400))),
    "many_pins.xml": level_of("<UserPins>%s</UserPins>" % "".join(
        '<UserPin><Position x="%d" y="%d"/></UserPin>' % (40 + i % 20 * 45, 40 + i // 20 * 30) for i in range(400))),
    "attributes_out_of_order.xml": level_of('<Events z="1" %s/>' % " ".join('a%05d="%d"' % (i, i) for i in range(2000))),
    "attributes_without_names.xml": level_of("<Events a%s/>" % "".join("/b%d=1" % i for i in range(2000))),
    "long_script.xml": level_of('<Events><OnEvent event="event_startup"><ExecuteScript>%s</ExecuteScript>'
                                '</OnEvent></Events>' % ('Not( "a;b" ); ' * 2000)),
})

def nested(call, core, depth, outer=None):
    """`depth` calls nested in each other around `core`, inside one `outer` call; a call is the
    text before its argument and the text after it."""
    first, last = outer or call
    return first + call[0] * depth + core + call[1] * depth + last


# The level fuzz target's input is "level.xml" in its program folder, beside a big picture
# (800 x 960) packed as in the game and a recording (fuzz/levelvocabulary.h lists them).
OWN_LEVEL = "level.xml"
# One picture spelt six ways that may all name it: letter case, "./", a doubled "/", "\\".
BIG_PICTURE_SPELLINGS = [spelling(BIG_PICTURE, 1), spelling(BIG_PICTURE, 6), spelling(BIG_PICTURE, 0x3ffff),
                         "./data//gfx/ui/Credit.png", "data\\gfx\\ui\\credit.PNG", "Data/Gfx/ui/credit.png"]
RENAME = ('PhysicsRenameObject( "da_ball", ', " )")
# A timer that runs again every pass and reads a file each time.
REREADING_TIMER = 't = "Game::RecordingPlay( %s ); Game::DebugLoadShape( %s ); SetTimeout( t, 1 )"; SetTimeout( t, 1 )'

# Shapes that froze the game or took gigabytes while under every size limit (small versions,
# cheap to run; the benchmark of level loads times full-size ones): calls nested in a start
# and a collision script, one picture under many spellings, moving bodies that each hold a turned
# copy of one big picture, a level naming its own file as the picture of its bodies and stars and
# as a background element, and timers that read the level itself or a missing file on every pass.
HOSTILE_LEVELS.update({
    "nested_calls.xml": hostile_level(scripted_floor(nested(("Not( ", " )"), "1", 200)),
                                      nested(RENAME, '"da_ball"', 30, ('Game::' + RENAME[0], RENAME[1]))),
    "case_variant_pictures.xml": level_of("<Collectables>\n%s</Collectables>\n<World><Bodies>\n%s</Bodies></World>" % (
        "".join(picture_star(-8 + 3 * i, -4, name) for i, name in enumerate(BIG_PICTURE_SPELLINGS[:3])),
        "".join(picture_body(-8 + 3 * i, 2, name) for i, name in enumerate(BIG_PICTURE_SPELLINGS[3:])))),
    "turning_pictures.xml": level_of("<World><Bodies>\n%s</Bodies></World>" % "".join(
        picture_body(-8 + 2 * i, 2 - (i % 3), BIG_PICTURE_SPELLINGS[i % 6], 1) for i in range(12))),
    "self_naming.xml": level_of(
        "<Background><BackgroundHandler><ExternalBackgroundElement filename=\"%s\" id=\"e1\"/></BackgroundHandler>"
        "</Background>\n<Collectables>\n%s</Collectables>\n<World><Bodies>\n%s</Bodies></World>" % (
            OWN_LEVEL, "".join(picture_star(-8 + 3 * i, -4, OWN_LEVEL) for i in range(4)),
            "".join(picture_body(-8 + 3 * i, 2, OWN_LEVEL) for i in range(4)))),
    "rereading_timer.xml": hostile_level([], REREADING_TIMER % (OWN_LEVEL, OWN_LEVEL)),
    "missing_file_timer.xml": hostile_level([], REREADING_TIMER % ("data/solutions/missing.xml",
                                                                   "temp/debug/missing.xml")),
})

# The shapes that got round the bounds of the last ones, at full size (hostile_levels.py): the
# level as its own description, brush, stroke, recording and element file, names through
# /proc/self, long variables answered and copied, elements shown and hidden again and again,
# levels that make each frame draw hundreds of screens, the level as its own element file named by
# hundreds of elements, its own tutorial's pages, the game's screens opened at its picture bound,
# and a level that no one bound sees, which the backstop refuses. Each must keep within the
# target's bounds: one that does not is reported at once.
HOSTILE_LEVELS.update({name + ".xml": text for name, text in make_cases(lambda name: OWN_LEVEL)})

# Level pictures: the level in text chunks of each kind, as saved and as stamped with its web
# identity, a text chunk longer than the file, an upload thumbnail; many small compressed texts
# (up to and past the most chunks the reader keeps) and the hostile pictures, whose compressed
# texts inflate to 8 MB each (hostile_levels.py), refused before any is inflated.
PICTURE_LEVEL_TEXT = '<Level version="1.7.0" ><Ball x="120" y="300" ></Ball><Text>a &amp; b</Text></Level>'


def overlong_text_chunk():
    """A level picture that ends after its first text chunk, whose length says 128 MB more."""
    chunks = png_chunks(level_picture(PICTURE_LEVEL_TEXT))
    first = [kind for kind, _ in chunks].index(b"tEXt")
    text = chunks[first][1]
    return (PNG_SIGNATURE + b"".join(chunk for _, chunk in chunks[:first]) +
            struct.pack(">I", len(text) - 12 + (128 << 20)) + text[4:])


def many_small_texts(kind, count):
    """`count` compressed texts of 1 KB of one letter each, under the level picture's keys and
    another, on both sides of the image data (past 1,000 the reader keeps none, the level's
    own texts among them)."""
    keys = ("Comment",) + LEVEL_TEXT_KEYS
    chunks = [text_chunk(kind, keys[i % len(keys)], bytes([97 + i % 26]) * 1024) for i in range(count)]
    return level_picture(PICTURE_LEVEL_TEXT, chunks[:count // 2], chunks[count // 2:])


PICTURE_SEEDS = {
    "saved.png": level_picture(PICTURE_LEVEL_TEXT),
    "stamped.png": level_picture(PICTURE_LEVEL_TEXT, web_id="42"),
    "overlong_text_chunk.png": overlong_text_chunk(),
    "thumbnail.png": picture_with_texts((128, 96), after=[text_chunk(b"tEXt", "WebId", b"42")]),
    "compressed_level.png": level_picture(PICTURE_LEVEL_TEXT, kind=b"zTXt"),
    "international_level.png": level_picture(PICTURE_LEVEL_TEXT, kind=b"iTXt", web_id="42"),
    "ztxt_many_small.png": many_small_texts(b"zTXt", 990),
    "itxt_many_small.png": many_small_texts(b"iTXt", 990),
    "ztxt_past_most_chunks.png": many_small_texts(b"zTXt", 1100),
}
PICTURE_SEEDS.update({name + ".png": picture for name, picture in make_picture_cases()})

SEEDS = {
    "pack": {
        "empty.rmd": pack([]),
        "two_files.rmd": pack([("data/gfx/a.xml", b'<Sprite type="sprite_base"/>\n'),
                               ("data/gfx/ball.png", b"\x89PNG\r\n\x1a\n")]),
        "one_file.rmd": pack([("data/gfx/fonts/f.ogf", b"OGF;1;1;2;2;1;888;a;64;f.png;")]),
    },
    "strokefile": {
        "box.xml": stroke([(100, 100), (200, 100), (200, 200), (100, 200), (101, 101)],
                          [(100, 100), (200, 100), (200, 200), (100, 200), (101, 101)]),
        "line.xml": stroke([(10, 10), (300, 40)], [(10, 10), (300, 40)]),
        "circle.xml": stroke([(150 + 50 * c, 150 + 50 * s) for c, s in
                              [(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1),
                               (0.7, -0.7), (1, 0.05)]],
                             [(200, 150), (150, 200), (100, 150), (150, 100), (200, 152)]),
    },
    "scriptline": {
        "command.txt": 'StartTask( "gfx", "Gfx", 500 )',
        "namespace.txt": 'Keyboard::Bind( "f12", "Debug::ToggleConsole()", 1 )',
        "compound.txt": 'x = Not( 0 ); y = "a, b" // comment',
        "nested.txt": 'SetFocusLose( Not( Not( x ) ) )',
        "assign.txt": "=5",
        "file_names.txt": FILE_NAMES_SCRIPT,
    },
    "expression": {
        "layout.txt": "parent.w - 20",
        "arith.txt": "800-2*(100)",
        "functions.txt": "sin ( 3.14 / 2 ) * sqrt 16 ^ 2",
        "unbalanced.txt": "((1 + 2) * 3",
        "signs.txt": "-(1) + -2 * +3",
    },
    "inputrecording": {
        "recording.txt": "1200\n1210 mm 100 200\n1250 md 1\n1300 mm 120 220\n1350 mu 1\n",
        "no_start.txt": "500 mm -5 -7\n400 md 4\n",
    },
    # The target reads its input as both forms of a recording and as the stroke file the
    # temporary one names.
    "playback": {
        "level.tmp": "data/levels/level_01.xml\n1|3|200|150|\n2|5|0|0|data/recordings/temp/mouse_path_1.xml\n"
                     "4|5|-3|7|\n3|6|0|0|\n5|6|0|0|\n",
        "solution.xml": '<Playback>\n  <Level>data/levels/level_01.xml</Level>\n'
                        '  <PlaybackData action="2" time="5">\n    <Position x="0" y="0"/>\n' +
                        "    " + stroke([(10, 10), (60, 12), (110, 40)], [(10, 10), (110, 40)]).rstrip("\n").replace("\n", "\n    ") +
                        "\n  "
                        '</PlaybackData>\n  <PlaybackData action="1" time="9">\n    <Position x="200" y="150"/>\n'
                        '  </PlaybackData>\n</Playback>\n',
        "stroke.xml": stroke([(100, 100), (200, 100), (200, 200)], [(100, 100), (200, 200)]),
    },
    "gameoptions": {
        "cut_short.xml": "<GameOptions>\n  <fullscreen>1</fullscreen>\n  <resolution>80",
        "out_of_range.xml": "<GameOptions><resolution>-99999</resolution><musicVolume>7</musicVolume>"
                            "<fullscreen>-3</fullscreen></GameOptions>",
        "gameoptions.xml": "<GameOptions>\n  <fullscreen>1</fullscreen>\n  <resolution>800</resolution>\n"
                           "  <language>5</language>\n  <soundFxVolume>0.5</soundFxVolume>\n"
                           "  <musicVolume>1</musicVolume>\n  <automaticUpdates>1</automaticUpdates>\n"
                           "  <playOffline>0</playOffline>\n</GameOptions>\n",
    },
    "levellist": {
        "player_level_list.xml": '<LevelList show_map="1" version="2" >\n  <LastPlayedLevel>\n'
                                 '    data/levels/a.xml\n  </LastPlayedLevel>\n'
                                 '  <Level completed="0" filename="" position="0" />\n'
                                 '  <Level completed="1" filename="data/levels/a.xml" position="1" />\n'
                                 '  <Level completed="0" filename="data/levels/b.xml" position="2" />\n'
                                 '  <StarManager>\n    <StarData id="data/levels/a.xml_s0" value="1" />\n'
                                 '  </StarManager>\n</LevelList>\n',
        "wrong_types.xml": '<LevelList version="two" show_map="2">\n'
                           '  <Level completed="yes" filename="data/levels/a.xml" position="1.5" />\n'
                           '  <StarManager><StarData id="data/levels/a.xml_s0" value="nan" /></StarManager>\n'
                           '</LevelList>\n',
        "cut_short.xml": '<LevelList version="2" >\n  <Level completed="1" filename="data/levels/a.xml" '
                         'position="1" />\n  <Level compl',
    },
    "ogffont": {
        "tiny.ogf": "OGF;2;1;8;8;2;0xff00ff00;ab;3264;data/gfx/fonts/tiny.png;",
        "semicolon.ogf": "OGF;2;2;10;10;3;1,2,3;a;b;6464640;x.png;",
    },
    # The target reads its input as "sprite.xml": these name themselves, or the packed demo.
    "spritedescription": {
        "self_member.xml": '<Sprite type="sprite_collection">\n  <SpriteEntry>\n'
                           '    <SpriteFile>sprite.xml</SpriteFile>\n    <CenterPos x="1" y="2"/>\n'
                           '  </SpriteEntry>\n</Sprite>\n',
        "self_backdrop.xml": '<Sprite type="sprite_text">\n  <ImageRect x="0" y="0" w="400" h="32"/>\n'
                             '  <BackdropFile>sprite.xml</BackdropFile>\n  <FontFile>nothing</FontFile>\n'
                             '  <Text>Hello</Text>\n</Sprite>\n',
        "slider.xml": '<Sprite type="sprite_slider">\n  <BottomRect x="0" y="0" w="200" h="20"/>\n'
                      '  <TopRect x="2" y="2" w="196" h="16"/>\n  <TopSprite>data/gfx/demo/crate.png</TopSprite>\n'
                      '  <BottomSprite>sprite.xml</BottomSprite>\n  <Value>0.5</Value>\n</Sprite>\n',
    },
    "drawingdata": {
        "group.xml": '<Drawing>\n  <MoveBy x="100" y="-15"/>\n'
                     '  <DrawData version="1.3.1" is_erasable="1">\n'
                     '    <Color r="255" g="0" b="0" a="255" _hex="0000FFFF"/>\n'
                     '    <BrushFile>data/gfx/skribo_brush.xml</BrushFile>\n    <CenterPoint x="13" y="16"/>\n'
                     '    <Points>\n      <DrawData>3.84,6.4;120,80;200,300;</DrawData>\n    </Points>\n'
                     '    <UncompressedPoints>\n      <Vertices>4,6;5,7;9,12;</Vertices>\n'
                     '    </UncompressedPoints>\n  </DrawData>\n'
                     '  <DrawData version="1.1.0" is_erasable="0">\n    <CenterPoint x="40" y="40"/>\n'
                     '    <Points>\n      <DrawData>10,10;60,10;60,60;10,60;10,10;</DrawData>\n    </Points>\n'
                     '  </DrawData>\n</Drawing>\n',
        "legacy.xml": '<DrawData>\n  <CenterPoint x="10" y="10"/>\n  <Points>\n'
                      '    <DrawData>0,0;</DrawData>\n    <P x="1" y="2"/>\n    <P x="30" y="2"/>\n'
                      '  </Points>\n</DrawData>\n',
        "eraser.xml": '<DrawData version="1.2.0">\n  <BrushFile>data/gfx/eraser_brush.xml</BrushFile>\n'
                      '  <Points>\n    <DrawData>5,5;50,50;</DrawData>\n  </Points>\n</DrawData>\n',
    },
    "level": dict(HOSTILE_LEVELS, **{
        "draggable_body.xml": '<Draggable type="3">\n  <Body linearDamping="0.1" angularDamping="0">\n'
                              '    <Position x="64" y="48"/>\n    <Rotation>0.3</Rotation>\n    <Shapes>\n'
                              '      <Shape shape_type="1"><Density>1</Density></Shape>\n'
                              '      <Shape shape_type="0"><LocalPosition x="2" y="0"/><Radius>1</Radius></Shape>\n'
                              '    </Shapes>\n    <Gfx><GameSpecificData>removeable</GameSpecificData></Gfx>\n'
                              '  </Body>\n</Draggable>\n',
        "draggable_star.xml": '<Draggable type="2">\n  <Collectable gfx_file="data/gfx/collectable.xml">\n'
                              '    <Position x="100" y="100"/>\n    <Radius>1</Radius>\n  </Collectable>\n</Draggable>\n',
        # Shapes without mass: a speck far from its body, a circle of no radius.
        "speck_far_from_body.xml": '<Level><World><Bodies><Body><Shapes><Shape shape_type="0"><LocalPosition x="3000" y="0"/><Radius>0.0001</Radius><Density>1</Density></Shape><Shape shape_type="1"><Density>-3</Density></Shape></Shapes></Body></Bodies></World></Level>\n',
        "unweighable_shapes.xml": '<Level version="1.2.0"><World><Body shape="0"><Radius x="2" y="0"/></Body><Body shape="0"><Radius x="-2" y="2"/></Body></World></Level>\n',
        "version_120.xml": '<Level version="1.2.0">\n  <Background>data/gfx/background_01.xml</Background>\n'
                           '  <Collectables><Collectable/></Collectables>\n  <World>\n'
                           '    <Body shape="2"><PolygonVertices><Vertex x="0" y="0"/><Vertex x="2" y="0"/>'
                           '<Vertex x="0" y="2"/></PolygonVertices></Body>\n  </World>\n</Level>\n',
    }),
    "levelpng": PICTURE_SEEDS,
    "tutorial": {
        "odd_pages.xml": '<TutorialGeneric>\n  <TutorialPage event_trigger="event_jump" timeout="-5"/>\n'
                         '  <Other/>\n  <TutorialPage image_filename="../x.png" use_timeout="yes"/>\n'
                         '</TutorialGeneric>\n',
    },
    "triangulation": {
        "square.bin": outline(3, [(0, 0), (100, 0), (100, 100), (0, 100), (0, 0)]),
        "comb.bin": outline(3, [(0, 0), (100, 0), (100, 100), (75, 25), (50, 100), (25, 25), (0, 100), (0, 0)]),
        "raw.bin": outline(1, [(0, 0)] * 6),
    },
}

COPIES = {
    "level": data_files(".xml", folders=("data/levels",)),
    "tutorial": [f for f in data_files(".xml", folders=("data/tutorials",)) if "tutorial_" in os.path.basename(f)],
    "xmlreader": data_files(".xml", folders=("data", "tests/data")),
    "spritedescription": [f for f in data_files(".xml") if "brush" not in f and "placeholder" not in f],
    "brush": data_files("brush.xml"),
    "ogffont": data_files(".ogf"),
    "scriptline": [],
}


# The seeds of a short run. Every level seed is played for three seconds of game time under the
# sanitizers, and the whole set took the level target 2 to 3 minutes of a core before its first
# mutation, however short the run: the short set keeps the format's parts (a draggable body and
# star, shapes without mass, a level of each file version) and the small hostile shapes that take
# a second or less each; the shipped levels, the full-size hostile levels and the shapes that
# keep their scripts busy for the whole three seconds (seconds each) are left to long runs.
SHORT_RUN_SEEDS = {
    "level": ["draggable_body.xml", "draggable_star.xml", "speck_far_from_body.xml", "unweighable_shapes.xml",
              "version_120.xml", "level_02_rocket.xml", "level_04_legacy121.xml", "level_05_legacy11.xml",
              "one_box.xml", "far_strokes.xml", "many_bodies.xml", "long_ropes.xml", "timer_bomb.xml",
              "reset_loop.xml", "file_names.xml", "brush_names.xml", "cut_short.xml", "unknown_children.xml",
              "external_elements.xml", "attributes_out_of_order.xml", "attributes_without_names.xml",
              "long_script.xml", "self_naming.xml", "rereading_timer.xml", "missing_file_timer.xml",
              "case_variant_pictures.xml"],
}


def write_short_run_seeds():
    shutil.rmtree(SHORT_CORPUS, ignore_errors=True)
    for target, names in SHORT_RUN_SEEDS.items():
        os.makedirs(os.path.join(SHORT_CORPUS, target))
        for name in names:
            shutil.copyfile(os.path.join(CORPUS, target, name), os.path.join(SHORT_CORPUS, target, name))


def main():
    for target in sorted(set(SEEDS) | set(COPIES)):
        folder = os.path.join(CORPUS, target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, content in SEEDS.get(target, {}).items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(content if isinstance(content, bytes) else content.encode())
        for source in COPIES.get(target, []):
            shutil.copyfile(source, os.path.join(folder, os.path.basename(source)))
        if not os.listdir(folder):
            sys.exit("no seeds for " + target)
    # The script lines of the start-up scripts, one seed each.
    folder = os.path.join(CORPUS, "scriptline")
    for script in data_files(".txt", folders=("skribo_full", "data/dev")):
        if os.path.basename(script) == "CMakeLists.txt":
            continue
        with open(script) as lines:
            for number, line in enumerate(lines):
                if line.strip() and not line.startswith("//"):
                    name = "%s_%02d.txt" % (os.path.splitext(os.path.basename(script))[0], number)
                    with open(os.path.join(folder, name), "w") as out:
                        out.write(line.rstrip("\n"))
    write_short_run_seeds()


if __name__ == "__main__":
    main()
