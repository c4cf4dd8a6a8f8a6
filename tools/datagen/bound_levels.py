"""Level files at the named bounds of a level: what an author may make, which the game must
always load, play, reset and edit. The level at every bound ("every_bound") holds at once 500
bodies (100 drawn boxes, as the editor writes them, and small balls), pictures at 98-100 % of
the picture budget, 500 stars, pins and force objects, 500 background elements at their stroke
bounds, ropes of nearly 500 pieces, a file of nearly 1 MB and 50,000 elements and attributes
(with notes the editor does not keep: as the editor writes it, it holds less than 1 MB), and
scripts that come near the variable, timed-script, statement and read bounds and reset the
level. Beside it, levels one step past each bound, which the game refuses and the editor
refuses alike (`past_cases`), and an author's 300 drawn boxes near the picture budget and at
it ("boxes_300_190", "boxes_300_208").

Each case is a function of the folder its files are read from ("data/editor/bounds" in a
program folder): a level names its element file by that name. `make_cases` answers every case
as (file name, text), each file checked against the bounds the game reads it with
(`check_level`); the caller writes them into that folder (make_hostile_levels.py does, beside
the hostile levels).
"""

import xml.etree.ElementTree as ElementTree

from hostile_levels import BRUSH, MAX_LEVEL_BYTES, MAX_OBJECTS, SCREEN_PICTURE, escaped, grid, picture_body

FOLDER = "data/editor/bounds"
MAX_XML_ITEMS = 50000
MAX_BODIES = 500
MAX_ELEMENT_STROKES = 200
MAX_ELEMENT_POINTS = 10000
MAX_ROPE_PIECES = 500
# The level's units a screen pixel is, and where the screen's top left lies in them.
DESIGN_PER_METRE = 32.0
DESIGN_ORIGIN = (512.0, 584.0)


def number(value):
    return "%g" % value


def indented(level, text):
    """The element texts, each on lines of its own as the editor writes them: two blanks a level."""
    return "".join("  " * level + line + "\n" for line in text)


def drawn_box(x, y, side, rotation=0.0, colour=(55, 68, 223)):
    """A box drawn with the editor's pen, `side` design units wide about the point (the design
    space is 1024 x 768 across the screen), as the editor writes it: its outline is its stroke.
    Turned by `rotation` radians (with the editor's wheel), it holds a turned copy of its picture
    besides."""
    half = side / 2.0
    h = number(half / DESIGN_PER_METRE)
    r, g, b = colour
    points = [(x - half, y - half), (x + half, y - half), (x + half, y + half), (x - half, y + half),
              (x - half, y - half + 4)]
    lines = [
        '<Body linearDamping="0" angularDamping="0">',
        '  <Position x="%s" y="%s" />' % (number((x - DESIGN_ORIGIN[0]) / DESIGN_PER_METRE),
                                          number((y - DESIGN_ORIGIN[1]) / DESIGN_PER_METRE)),
        "  <Rotation>%s</Rotation>" % number(rotation), "  <Shapes>", '    <Shape shape_type="2">',
        '      <LocalPosition x="0" y="0" />', "      <LocalRotation>0</LocalRotation>",
        "      <Friction>0.3</Friction>", "      <Restitution>0.15</Restitution>", "      <Density>1</Density>",
        "      <Vertices>"]
    for sx, sy in (("-", "-"), ("", "-"), ("", ""), ("-", "")):
        lines.append('        <Vertex x="%s%s" y="%s%s" />' % (sx, h, sy, h))
    lines += [
        "      </Vertices>", "    </Shape>", "  </Shapes>", '  <Gfx type="drawing_collection">',
        "    <GameSpecificData />", "    <InitialRotation>0</InitialRotation>",
        '    <CenterPoint x="0.5" y="0.5" />', "    <DrawingData>", '      <MoveBy x="0" y="0" />',
        '      <DrawData version="1.3.1" is_erasable="1">',
        '        <Color r="%d" g="%d" b="%d" a="0" _hex="%02X%02X%02X00" />' % (r, g, b, b, g, r),
        "        <BrushFile>%s</BrushFile>" % BRUSH,
        '        <CenterPoint x="%s" y="%s" />' % (number(x), number(y)),
        "        <Points>", "          <DrawData>%s</DrawData>" % "".join("%s,%s;" % (number(px), number(py))
                                                                     for px, py in points),
        "        </Points>", "      </DrawData>", "    </DrawingData>", "  </Gfx>", "</Body>"]
    return lines


GROUND = [
    '<Body linearDamping="0" angularDamping="0">', '  <Position x="0" y="4.8" />', "  <Rotation>0</Rotation>",
    "  <Shapes>", '    <Shape shape_type="2">', '      <LocalPosition x="0" y="0" />',
    "      <LocalRotation>0</LocalRotation>", "      <Friction>0.5</Friction>", "      <Restitution>0.2</Restitution>",
    "      <Density>0</Density>", "      <Vertices>", '        <Vertex x="-16.1332" y="-0.8" />',
    '        <Vertex x="16.1332" y="-0.8" />', '        <Vertex x="16.1332" y="0.8" />',
    '        <Vertex x="-16.1332" y="0.8" />', "      </Vertices>", "    </Shape>", "  </Shapes>",
    '  <Gfx type="drawing_collection">', "    <GameSpecificData />", "    <InitialRotation>0</InitialRotation>",
    '    <CenterPoint x="0.5" y="0.5" />', "    <DrawingData>", '      <MoveBy x="0" y="0" />',
    '      <DrawData version="1.3.1" is_erasable="0">', '        <Color r="48" g="72" b="96" a="255" _hex="604830FF" />',
    "        <BrushFile>%s</BrushFile>" % BRUSH, '        <CenterPoint x="0" y="153.6" />', "        <Points>",
    "          <DrawData>-516.261,128;516.261,128;516.261,179.2;-516.261,179.2;-516.261,128;</DrawData>",
    "        </Points>", "      </DrawData>", "    </DrawingData>", "  </Gfx>", "</Body>"]


# The ball of the game's first levels, on the left of the screen.
BALL = [
    '<Body linearDamping="0" angularDamping="0">',
    '  <Position x="-12.8041" y="-3.6" />',
    '  <Rotation>0</Rotation>',
    '  <Shapes>',
    '    <Shape shape_type="0">',
    '      <LocalPosition x="0" y="0" />',
    '      <LocalRotation>0</LocalRotation>',
    '      <Friction>0.4</Friction>',
    '      <Restitution>0.2</Restitution>',
    '      <Density>0.3</Density>',
    '      <Radius>1.2</Radius>',
    '    </Shape>',
    '  </Shapes>',
    '  <Gfx type="drawing_collection" reset_phys_pos="1">',
    '    <GameSpecificData>da_ball</GameSpecificData>',
    '    <InitialRotation>0</InitialRotation>',
    '    <CenterPoint x="0.5" y="0.5" />',
    '    <DrawingData>',
    '      <MoveBy x="0" y="0" />',
    '      <DrawData version="1.3.1" is_erasable="0">',
    '        <Color r="40" g="60" b="200" a="255" _hex="C83C28FF" />',
    '        <BrushFile>data/gfx/skribo_brush.xml</BrushFile>',
    '        <CenterPoint x="-409.731" y="-115.2" />',
    '        <Points>',
    '          <DrawData>-379.001,-115.2;-381.34,-100.505;-388.002,-88.0471;-397.971,-79.723;-409.731,-76.8;-421.491,-79.723;-431.46,-88.0471;-438.122,-100.505;-440.461,-115.2;-438.122,-129.895;-431.46,-142.353;-421.491,-150.677;-409.731,-153.6;-397.971,-150.677;-388.002,-142.353;-381.34,-129.895;-379.001,-115.2;</DrawData>',
    '        </Points>',
    '      </DrawData>',
    '    </DrawingData>',
    '  </Gfx>',
    '</Body>',
]


def box_places(count):
    """Places for `count` boxes in rows of 20, 210 design units apart, the first rows on the
    screen and the rest above it, none where an author draws a new box (the top right)."""
    places = []
    i = 0
    while len(places) < count:
        x, y = 100 + (i % 20) * 210.0, 600 - (i // 20) * 210.0
        i += 1
        if 618 < x < 1072 and -200 < y < 438:
            continue
        places.append((x, y))
    return places


def level_text(sections, root_attributes=""):
    """A level in the editor's form; `sections` maps a section's name to the lines of its
    children (World holds Bodies)."""
    out = ['<Level version="1.7.0"%s>' % root_attributes]
    for name in ("Events", "Background", "Collectables", "WallPins", "ForceObjects", "UserPins", "World", "Ropes",
                 "Notes"):
        children = sections.get(name)
        if name == "World":
            out += ["  <World>", "    <Bodies>"] + ["      " + line for line in children or []] + \
                   ["    </Bodies>", "  </World>"]
        elif children is None:
            if name != "Notes":
                out.append("  <%s />" % name)
        else:
            out += ["  <%s>" % name] + ["    " + line for line in children] + ["  </%s>" % name]
    out.append("</Level>")
    return "\n".join(out) + "\n"


def start_script_lines(script):
    return ['<OnEvent event="event_startup">', "  <ExecuteScript>%s</ExecuteScript>" % escaped(script),
            "</OnEvent>"]


def background_lines(elements, strokes=()):
    return (["<BackgroundDrawingData>", '  <MoveBy x="0" y="0" />'] + ["  " + s for s in strokes] +
            ["</BackgroundDrawingData>", "<BackgroundFile>data/gfx/background_01.xml</BackgroundFile>",
             "<BackgroundHandler>"] + ["  " + e for e in elements] + ["</BackgroundHandler>"])


def stars(count, first_place=(-15.0, -14.0)):
    """Stars of the game's own picture in rows across the level, in the level's world units."""
    lines = []
    for i in range(count):
        x, y = first_place[0] + 1.2 * (i % 26), first_place[1] - 1.2 * (i // 26)
        lines += ['<Collectable gfx_file="data/gfx/collectable.xml">', '  <Position x="%g" y="%g" />' % (x, y),
                  "  <Radius>0.3</Radius>", "</Collectable>"]
    return lines


def force_objects(count):
    lines = []
    for i in range(count):
        lines += ["<ForceObject>", '  <ForcePosition x="%g" y="%g" />' % (-14 + 1.2 * i, 2.5),
                  '  <ForceDirection x="0.6" y="0" />', "</ForceObject>"]
    return lines


def wall_pins(count):
    lines = []
    for i in range(count):
        lines += ['<WallPin gfx_file="data/gfx/game_pin_01.xml">', '  <Position x="%g" y="%g" />' % (-14 + 1.2 * i, 1.0),
                  "  <Radius>0.35</Radius>", "</WallPin>"]
    return lines


def ropes(count, pieces_each, piece_length=1.6):
    """`count` ropes falling straight down side by side, each about `pieces_each` pieces long
    (a piece is a world unit of the line, as the game's options set it: 1.6 of the file's units)."""
    lines = []
    for i in range(count):
        x = -15.5 + 31.0 * i / max(1, count - 1)
        length = pieces_each * piece_length
        vertices = "".join("%g,%g;" % (x, -30 + length * k / 4) for k in range(5))
        lines += ['<RopeBody game_specific="rope_%d">' % i, '  <Color r="90" g="60" b="30" a="255" _hex="1E3C5AFF" />',
                  "  <RopeData>", "    <Vertices>%s</Vertices>" % vertices, "  </RopeData>", "</RopeBody>"]
    return lines


def element_strokes(strokes, points):
    """The strokes of an element file: `strokes` strokes of `points` points each, zigzags over a
    small patch of the design space."""
    out = []
    for k in range(strokes):
        path = "".join("%d,%d;" % (300 + (i * 3) % 240, 200 + k * 9 + (i % 2) * 6) for i in range(points))
        out.append('<DrawData version="1.3.1"><BrushFile>%s</BrushFile><Points><DrawData>%s</DrawData></Points>'
                   '</DrawData>' % (BRUSH, path))
    return out


def element_file(strokes, points):
    """A background element file of the strokes (shown by the elements that name it)."""
    return ('<BackgroundElement type="hidden">\n<BackgroundDrawingData>\n%s</BackgroundDrawingData>\n'
            '</BackgroundElement>\n' % "".join(s + "\n" for s in element_strokes(strokes, points)))


def external_elements(count, file_name):
    return ['<ExternalBackgroundElement filename="%s" id="e%d" />' % (file_name, i) for i in range(count)]


# The every-bound level's drawn boxes: turned, each holds its picture and a turned copy, so that
# the pictures come near the budget of held pixels while the screen they cover stays within its
# own; the first of them one unit wider, as the pictures of a box grow by steps of whole pixels.
DRAWN_BOXES = 100
BOX_SIDE = 220
BOX_ROTATION = 0.3
WIDER_BOXES = 0


def plain_box(x, y):
    """A small box without a picture, in the editor's form."""
    return ['<Body linearDamping="0" angularDamping="0">',
            '  <Position x="%s" y="%s" />' % (number((x - DESIGN_ORIGIN[0]) / DESIGN_PER_METRE),
                                              number((y - DESIGN_ORIGIN[1]) / DESIGN_PER_METRE)),
            "  <Rotation>0</Rotation>", "  <Shapes>", '    <Shape shape_type="0">',
            '      <LocalPosition x="0" y="0" />', "      <Density>1</Density>", "      <Radius>0.3</Radius>",
            "    </Shape>", "  </Shapes>", "  <Gfx />", "</Body>"]


def house_style(text):
    """The level as the game's writer writes it (what the editor saves): each tag on a line of
    its own, two blanks of indent a level, attributes in name order, a text on its own line."""
    root = ElementTree.fromstring(text)
    out = []

    def escape(value, attribute):
        value = value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        return value.replace('"', "&quot;") if attribute else value

    def write(node, depth):
        pad = "  " * depth
        attributes = "".join('%s="%s" ' % (key, escape(value, True)) for key, value in sorted(node.attrib.items()))
        out.append("%s<%s%s>" % (pad, node.tag, " " + attributes if attributes else ""))
        if node.text and node.text.strip():
            out.append("%s  %s" % (pad, escape(node.text.strip(), False)))
        for child in node:
            write(child, depth + 1)
        out.append("%s</%s>" % (pad, node.tag))
    write(root, 0)
    return "\n".join(out) + "\n"


def every_bound(folder):
    """The level at every named bound at once (see the module's note), and its element file,
    written as the editor writes a level: the editor saves it as it is (the elements' strokes
    written in full, the notes it does not read left out). Its start script fills the variables
    and the pending timed scripts near their bounds, runs a pass near the statement bound,
    reads files near the read bound, shows two of its elements, and resets the level 20 s into
    each play."""
    strokes_file = "%s/every_bound_strokes.xml" % folder
    own = "%s/every_bound.xml" % folder
    # Each pass keeps under the text a pass may make (2 MB): the value is made in the first,
    # copied three or four times a pass (each copy is its answer and the text stored) into 14
    # variables, which with the value's own come to 0.92 MB, and queued four times a pass into
    # timed scripts that wait for ten minutes, which then hold 0.98 MB.
    value = 'v = "%s"' % ("x" * (60 << 10))
    copies = ['"%s"' % "; ".join("c%d = v" % (4 * k + i) for i in range(4 if k < 2 else 3)) for k in range(4)]
    script = "; ".join([value] +
        ["a%d = %s" % (k, text) for k, text in enumerate(copies)] +
        ["SetTimeout( a%d, %d )" % (k, 100 + 50 * k) for k in range(len(copies))] + [
        'w = "%s"' % "; ".join("SetTimeout( v, 600000 )" for _ in range(4)),
        "SetTimeout( w, 350 )", "SetTimeout( w, 400 )", "SetTimeout( w, 450 )", "SetTimeout( w, 500 )",
        # A pass near the statement bound: each Not and its argument are a statement.
        'n = "%s"' % "; ".join(["Not( 0 )"] * 1990), "SetTimeout( n, 600 )",
        # Reads of the level's own file, near the read bound of a level (played as a recording
        # that holds no action).
        'r = "Game::RecordingPlay( %s ); Game::RecordingStop()"' % own,
        "SetTimeout( r, 700 )", "SetTimeout( r, 800 )", "SetTimeout( r, 900 )",
        "Game::BackgroundShowElement( e0 )", "Game::BackgroundShowElement( e1 )",
        'SetTimeout( "Game::Reset()", 20000 )'])
    bodies = GROUND + BALL
    places = box_places(MAX_BODIES - 2)
    for i, (x, y) in enumerate(places[:DRAWN_BOXES]):
        bodies += drawn_box(x, y, BOX_SIDE + (1 if i < WIDER_BOXES else 0), BOX_ROTATION)
    for x, y in places[DRAWN_BOXES:]:
        bodies += plain_box(x, y)
    # Elements at the bounds of the strokes they hold: each of the first names a file of one
    # stroke, the others show nothing until the script shows them.
    with_strokes = MAX_ELEMENT_STROKES
    elements = external_elements(with_strokes, strokes_file) + [
        '<BackgroundElement id="h%d" type="hidden" />' % i for i in range(500 - with_strokes)]
    sections = {
        "Events": start_script_lines(script),
        "Background": background_lines(elements),
        "Collectables": stars(MAX_OBJECTS - 40),
        "WallPins": wall_pins(20),
        "ForceObjects": force_objects(20),
        "World": bodies,
        "Ropes": ropes(10, MAX_ROPE_PIECES // 10 - 1),
    }
    text = house_style(level_text(sections))
    # Notes the level's reader does not read, up to nearly the bounds of the file's elements and
    # attributes and of its size.
    notes = "<x/>" * (MAX_XML_ITEMS - 10 - xml_items(text))
    pad = MAX_LEVEL_BYTES - 4096 - len(text.encode()) - len(notes) - 40
    text = text.replace("</Level>\n", "  <Notes>%s<Text>%s</Text></Notes>\n</Level>\n" % (notes, "n" * max(0, pad)))
    return [("every_bound.xml", text),
            ("every_bound_strokes.xml", element_file(1, MAX_ELEMENT_POINTS // MAX_ELEMENT_STROKES))]


def boxes(count, side):
    def make(_):
        """An author's `count` drawn boxes of `side` design units, as the editor writes them."""
        bodies = list(GROUND)
        for x, y in box_places(count):
            bodies += drawn_box(x, y, side)
        return [("boxes_%d_%d.xml" % (count, side), level_text({"World": bodies}))]
    return make


def past_cases(folder):
    """Levels one step past a bound each, by the bound's name: the game refuses each."""
    def with_bodies(count, side=40, rotation=0.0):
        bodies = list(GROUND)
        for x, y in box_places(count - 1):
            bodies += drawn_box(x, y, side, rotation)
        return bodies
    strokes_file = "%s/past_strokes.xml" % folder
    points_file = "%s/past_points.xml" % folder
    cases = [
        ("past_bodies", level_text({"World": with_bodies(MAX_BODIES + 1)})),
        ("past_objects", level_text({"Collectables": stars(MAX_OBJECTS - 20), "WallPins": wall_pins(21)})),
        ("past_elements", level_text({"Background": background_lines(external_elements(501, strokes_file))})),
        # 25 elements naming a file of 8 strokes and one of a stroke of its own: 201 strokes; 10
        # elements naming a stroke of 1001 points: 10,010 points.
        ("past_element_strokes", level_text({"Background": background_lines(
            external_elements(MAX_ELEMENT_STROKES // 8, strokes_file) +
            ['<BackgroundElement id="one" type="hidden"><BackgroundDrawingData>%s</BackgroundDrawingData>'
             '</BackgroundElement>' % "".join(element_strokes(1, 2))])})),
        ("past_element_points", level_text({"Background": background_lines(
            external_elements(MAX_ELEMENT_POINTS // 1000, points_file))})),
        # Turned boxes hold their pictures twice and show them once; a picture as large as the
        # screen shown by twenty bodies, besides the level's own background, covers 21 screens.
        ("past_pictures", level_text({"World": with_bodies(DRAWN_BOXES, BOX_SIDE + 12, BOX_ROTATION)})),
        ("past_shown", level_text({"World": [picture_body(*grid(i), SCREEN_PICTURE) for i in range(20)]})),
        ("past_ropes", level_text({"Ropes": ropes(5, MAX_ROPE_PIECES // 5 + 1)})),
        ("past_xml_items", level_text({"Notes": ["<x/>" * MAX_XML_ITEMS]})),
        ("past_file_bytes", level_text({"Notes": ["<Text>%s</Text>" % ("n" * MAX_LEVEL_BYTES)]})),
    ]
    files = [(name + ".xml", text) for name, text in cases]
    files += [("past_strokes.xml", element_file(8, 2)), ("past_points.xml", element_file(1, 1001))]
    return files


CASES = [every_bound, boxes(300, 190), boxes(300, 208), past_cases]


def xml_items(text):
    root = ElementTree.fromstring(text)
    return sum(1 + len(node.attrib) for node in root.iter())


def check_level(name, text):
    """Fails unless the file is well formed, and a level at every bound keeps within each."""
    size = len(text.encode())
    items = xml_items(text)
    if name.startswith("past_"):
        return
    if size > MAX_LEVEL_BYTES or items > MAX_XML_ITEMS:
        raise SystemExit("%s: %d bytes and %d elements and attributes, past a level file's bounds" % (name, size, items))
    root = ElementTree.fromstring(text)
    if len(root.findall("./World/Bodies/Body")) > MAX_BODIES:
        raise SystemExit("%s: more bodies than a level may hold" % name)


def make_cases(folder=FOLDER):
    """Every file of every case as (file name, text), checked."""
    made = []
    for make in CASES:
        for name, text in make(folder):
            check_level(name, text)
            made.append((name, text))
    return made
