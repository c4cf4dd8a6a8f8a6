"""Level files of the shapes that made the game hold gigabytes or a core while the level met
every limit of the level reader, at the size that showed the fault: the level read as its own
sprite description, brush, stroke, recording, background element file (named by hundreds of
its elements, or added by its timers) and tutorial, names spelt through /proc/self, script
variables holding long values, levels that make each frame draw hundreds of screens, and a
level at its bound of shown screens that opens the game's own screens over it. Each is a level
file of at most 1 MB with at most 500 objects of a kind, and at most 64 KB where it is also read
as a sprite description or brush (`check` makes sure).

Beside them, level pictures (the PNG files levels are shared in) whose compressed text chunks
inflate to gigabytes: PICTURE_CASES, made by `make_picture_cases`.

Most of them name their own file, so a case is a function of the name under which the game
reads the level: "level.xml" in the level fuzz target's program folder (make_fuzz_seeds.py),
"data/editor/hostile/<case>.xml" in a program folder played by hand or timed by the level
load benchmark (make_hostile_levels.py). The names through /proc/self/cwd name the level only
when the program runs from its program folder, as the game does.

Also the level-building helpers that make_fuzz_seeds.py shares.
"""

import struct
import xml.etree.ElementTree as ElementTree
import zlib

from pngfile import encode_png

MAX_LEVEL_BYTES = 1 << 20
MAX_OBJECTS = 500
MAX_DESCRIPTION_BYTES = 64 << 10

# The credits picture, 800 x 960, the largest the game ships; the screen-sized background
# picture (800 x 480) and its sprite description.
BIG_PICTURE = "data/gfx/ui/credit.png"
SCREEN_PICTURE = "data/gfx/background_01.png"
SCREEN_DESCRIPTION = "data/gfx/background_01.xml"
BRUSH = "data/gfx/skribo_brush.xml"


def spelling(name, variant):
    """The name with the case of its k-th letter turned where bit k of the variant is set."""
    letters, out = variant, ""
    for c in name:
        if c.isalpha():
            c = c.swapcase() if letters & 1 else c
            letters >>= 1
        out += c
    return out


def mouse_path_children(points, simplified):
    """The children of a recorded stroke (a "MousePath" element): its bounds, extreme points and
    both point lists, in screen pixels."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def pdata(ps):
        return "".join("%g,%g;" % p for p in ps)

    def point(name, p):
        return '  <%s x="%g" y="%g"/>\n' % (name, p[0], p[1])

    left = min(points, key=lambda p: p[0])
    right = max(points, key=lambda p: p[0])
    top = min(points, key=lambda p: p[1])
    bottom = max(points, key=lambda p: p[1])
    return (point("RectMin", (min(xs), min(ys))) + point("RectMax", (max(xs), max(ys))) +
            point("PLeft", left) + point("PRight", right) + point("PTop", top) + point("PBottom", bottom) +
            "  <PathPoints>\n    <PData>%s</PData>\n  </PathPoints>\n" % pdata(points) +
            "  <SimplifiedPathPoints>\n    <PData>%s</PData>\n  </SimplifiedPathPoints>\n" % pdata(simplified))


def stroke(points, simplified):
    return "<MousePath>\n" + mouse_path_children(points, simplified) + "</MousePath>\n"


def level_of(content, attributes=""):
    return '<Level version="1.7.0"%s>\n%s\n</Level>\n' % (attributes, content)


def escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def start_script(script):
    return ('<Events><OnEvent event="event_startup"><ExecuteScript>%s</ExecuteScript></OnEvent></Events>\n'
            % escaped(script))


def grid(i):
    """The i-th place of a grid across the level, in the file's units."""
    return -15 + 1.25 * (i % 25), -8 + 0.75 * (i // 25 % 20)


def picture_body(x, y, picture, density=0, rotation=None, picture_rotation=None):
    """A small box at the point whose picture is the named file; fixed unless it has a density.
    The body may be turned (radians), and its picture turned on it."""
    turned = "" if rotation is None else "<Rotation>%s</Rotation>" % rotation
    turned_picture = "" if picture_rotation is None else "<InitialRotation>%s</InitialRotation>" % picture_rotation
    return ('<Body><Position x="%g" y="%g"/>%s<Shapes><Shape shape_type="2"><Density>%g</Density><Vertices>'
            '<Vertex x="-0.5" y="-0.5"/><Vertex x="0.5" y="-0.5"/><Vertex x="0.5" y="0.5"/><Vertex x="-0.5" y="0.5"/>'
            '</Vertices></Shape></Shapes><Gfx type="file"><GameSpecificData>removeable</GameSpecificData>%s'
            '<GfxFilename>%s</GfxFilename></Gfx></Body>\n' % (x, y, turned, density, turned_picture, picture))


def picture_star(x, y, picture):
    return '<Collectable gfx_file="%s"><Position x="%g" y="%g"/><Radius>1</Radius></Collectable>\n' % (picture, x, y)


def bodies(items):
    return "<World><Bodies>\n%s</Bodies></World>\n" % "".join(items)


def draw_data(brush, points):
    """One stroke of the brush through the design-space points (1024 x 768)."""
    return ('<DrawData version="1.3.1"><BrushFile>%s</BrushFile><Points><DrawData>%s</DrawData></Points></DrawData>'
            % (brush, "".join("%g,%g;" % p for p in points)))


def drawn_body(x, y, strokes):
    """A fixed box at the point drawn with the strokes (draw_data texts)."""
    return ('<Body><Position x="%g" y="%g"/><Shapes><Shape shape_type="2"><Density>0</Density><Vertices>'
            '<Vertex x="-0.5" y="-0.5"/><Vertex x="0.5" y="-0.5"/><Vertex x="0.5" y="0.5"/><Vertex x="-0.5" y="0.5"/>'
            '</Vertices></Shape></Shapes><Gfx type="drawing_collection"><GameSpecificData/><DrawingData>%s'
            '</DrawingData></Gfx></Body>\n' % (x, y, "".join(strokes)))


def background_elements(elements):
    return "<Background><BackgroundHandler>\n%s</BackgroundHandler></Background>\n" % "".join(elements)


def resized_member(picture=BIG_PICTURE):
    """A member of a sprite collection: the picture at its own size, resized to 2048 x 2048."""
    return ('<SpriteEntry><Sprite><ImageFilename>%s</ImageFilename><ImageRect w="800" h="960"/>'
            '<Resize size_x="2048" size_y="2048"/></Sprite></SpriteEntry>\n' % picture)


def file_member(name):
    return "<SpriteEntry><SpriteFile>%s</SpriteFile></SpriteEntry>\n" % name


def repeated(statement, count):
    return "; ".join([statement] * count)


def box_path(x, y, side):
    """A closed square stroke, screen pixels."""
    return [(x, y), (x + side, y), (x + side, y + side), (x, y + side), (x, y + 1)]


# The level as its own sprite description, plain and as a collection.
def self_description_resize(own):
    """A plain sprite of the credits picture resized to 2048 x 2048 (16 MB), the picture of 20
    bodies and 20 stars: each sprite made its own copy, charged nowhere."""
    description = ('<ImageFilename>%s</ImageFilename><ImageRect w="800" h="960"/>'
                   '<Resize size_x="2048" size_y="2048"/>\n' % BIG_PICTURE)
    stars = "<Collectables>\n%s</Collectables>\n" % "".join(picture_star(*grid(i), own) for i in range(20))
    return level_of(description + stars + bodies(picture_body(*grid(25 + i), own) for i in range(20)))


def self_collection(members):
    def make(own):
        """A sprite collection of `members` inline members, each resized to 2048 x 2048, the
        picture of one body: one body made every copy (40 took 663 MB, 380 passed 1.5 GB)."""
        return level_of("".join(resized_member() for _ in range(members)) + bodies([picture_body(0, 0, own)]),
                        ' type="sprite_collection"')
    return make


def proc_spellings(own):
    """Seven names of the level's own file through /proc/self, each a file of its own to a
    cache keyed by the name's text."""
    return ["/proc/self/cwd/" + own, "/proc/self/root/proc/self/cwd/" + own, "/proc/self/cwd/./" + own,
            "/proc/self/cwd//" + own, "//proc/self/cwd/" + own, "/proc/self/cwd/data/../" + own,
            "/proc/self/root/proc/self/root/proc/self/cwd/" + own]


def proc_self_collection(own):
    """A collection whose members are the level itself under seven /proc/self spellings: each
    member reads the level again, whose seven members read it again... (never finished loading,
    82,000 log lines in 10 s)."""
    return level_of("".join(file_member(name) for name in proc_spellings(own)) + bodies([picture_body(0, 0, own)]),
                    ' type="sprite_collection"')


def description_names_outside(own):
    """A collection whose members, and a text sprite's backdrop, name files outside the program
    folder: absolute, through "..", through /proc/self/cwd/.. (all were opened unchecked)."""
    names = ["/etc/xml/catalog.xml", "../x.xml", "../../x.xml", "/proc/self/cwd/../../x.xml", "/etc/passwd"]
    text = ('<SpriteEntry><Sprite type="sprite_text"><ImageRect x="0" y="0" w="400" h="32"/>'
            '<BackdropFile>/etc/passwd</BackdropFile><FontFile>../../x.ogf</FontFile><Text>x</Text></Sprite>'
            '</SpriteEntry>\n')
    return level_of("".join(file_member(name) for name in names) + text + bodies([picture_body(0, 0, own)]),
                    ' type="sprite_collection"')


# The level as its own brush.
def self_brush_jitter(own):
    """A brush whose image is the credits picture, turned at random at every stamp: eight fixed
    bodies drawn with it (3.3 KB held 701 MB of turned masks and took 13.7 s to load)."""
    brush = ('<BrushImage image_file="%s"/><ScatterVector x="0" y="0"/><AngleJitter>1</AngleJitter>'
             '<Repeat>4</Repeat><Spacing>0</Spacing>\n' % BIG_PICTURE)
    drawn = [drawn_body(*grid(3 * i), [draw_data(own, [(40, 60 + 80 * i), (980, 700 - 80 * i)])]) for i in range(8)]
    return level_of(brush + bodies(drawn))


def self_brush_spellings(own):
    """A brush of 60 images, the credits picture in 60 spellings of case: one mask each
    (204 MB)."""
    images = "".join('<BrushImage image_file="%s"/>\n' % spelling(BIG_PICTURE, i + 1) for i in range(60))
    brush = images + '<AngleJitter>0</AngleJitter><Repeat>4</Repeat>\n'
    return level_of(brush + bodies([drawn_body(0, 0, [draw_data(own, [(100, 100), (900, 600)])])]))


# Strokes painted after the load: the level as its own stroke and its own recording.
def self_stroke(own):
    """The level is a recorded stroke of 4096 x 4096 screen pixels, which its start script has
    the drawing tool make three times (418 MB)."""
    return level_of(mouse_path_children(box_path(0, 0, 4096), box_path(0, 0, 4096)) +
                    start_script(repeated("Game::DebugLoadShape( %s )" % own, 3)))


def self_shape_with_notes(own):
    """The level is a recorded stroke of 2,700 x 2,700 screen pixels beside 45,000 elements
    nobody reads, which its start script loads as a shape 800 ms into play: the stroke's one
    picture of 7.3 M pixels (29 MB in one block, within the picture budget) came on top of the
    file's tree between two looks of the backstop (with 150,000 elements, a tree of 14-18 MB, the
    game peaked at 66-72 MB; so many are now past a level file's elements and attributes)."""
    return level_of(mouse_path_children(box_path(0, 0, 2700), box_path(0, 0, 2700)) +
                    "<Notes>%s</Notes>\n" % ("<x/>" * 45000) +
                    start_script('SetTimeout( "Game::DebugLoadShape( %s )", 800 )' % own))


def recorded_stroke(time, points):
    return ('<PlaybackData action="2" time="%d"><Position x="0" y="0"/>%s</PlaybackData>\n'
            % (time, stroke(points, points)))


def self_recording_big(own):
    """The level is a recording of 12 strokes of 4096 x 4096 screen pixels, one a pass, which its
    start script plays (passed 1.5 GB)."""
    strokes = "".join(recorded_stroke(1 + i, box_path(0, 0, 4096)) for i in range(12))
    return level_of(strokes + start_script("Game::RecordingPlay( %s )" % own))


def self_recording_many(own):
    """The level is a recording of 1,500 short strokes across the screen, 25 a pass, which its
    start script plays: every one became a body (2,300 of them did; so many make more elements
    and attributes than a level file may hold)."""
    def line(i):
        x, y = 20 + i % 40 * 19, 20 + i // 40 % 20 * 22
        return [(x, y), (x + 14, y + 3)]
    strokes = "".join(recorded_stroke(1 + i // 25, line(i)) for i in range(1500))
    return level_of(strokes + start_script("Game::RecordingPlay( %s )" % own))


# A variable holding 900 KB, answered and copied.
LONG_VALUE = 'v = "%s"' % ("x" * (900 << 10))


def answered_value(_):
    """`v; v; ...` 1,000 times: every answer is the whole value, joined (906 MB)."""
    return level_of(start_script(LONG_VALUE + "; " + repeated("v", 1000)))


def copied_value(_):
    """150 copies `a0 = v; a1 = v; ...` (356 MB)."""
    return level_of(start_script(LONG_VALUE + "; " + "; ".join("a%d = v" % i for i in range(150))))


def timer_copying_value(_):
    """A timer copying the value into 20 variables every pass (held a core)."""
    copies = "; ".join("a%d = v" % i for i in range(20))
    return level_of(start_script(LONG_VALUE + '; t = "%s; SetTimeout( t, 1 )"; SetTimeout( t, 1 )' % copies))


def timer_answering_value(_):
    """A timer answering `Not( v )` 1,000 times every pass (held 97% of a core for ever)."""
    nots = repeated("Not( v )", 1000)
    return level_of(start_script(LONG_VALUE + '; n = "%s; SetTimeout( n, 1 )"; SetTimeout( n, 1 )' % nots))


def far_rotation(own):
    """A body read turned by 3.4e38 radians, and one whose picture is turned by as much on it,
    each with a picture: the turn reached the sprite as an infinite angle."""
    return level_of(bodies([picture_body(-2, 0, "data/gfx/objects/star.png", rotation="3.4e38"),
                            picture_body(2, 0, "data/gfx/objects/star.png", 1, picture_rotation="3.4e38")]))


# Background elements: shown and hidden again and again, one file named by many, drawing per frame.
def sign_strokes():
    """A stroke outline 300 x 300 screen pixels wide (384 x 480 in the design space) with a cross."""
    x, y, w, h = 200, 100, 384, 480
    outline = [(x, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y)]
    return [draw_data(BRUSH, outline), draw_data(BRUSH, [(x, y), (x + w, y + h)])]


def blinking_element(period_ms):
    def make(_):
        """A 300 x 300 stroke element that a timer shows for `period_ms` and hides for
        `period_ms`, for ever: each show was charged again and nothing given back on hiding
        (refused after about 150 shows)."""
        element = ('<BackgroundElement id="sign" type="show_always"><BackgroundDrawingData>%s'
                   '</BackgroundDrawingData><BackgroundFile>%s</BackgroundFile></BackgroundElement>\n'
                   % ("".join(sign_strokes()), SCREEN_DESCRIPTION))
        script = ('on = "Game::BackgroundShowElement( sign ); SetTimeout( off, %d )"; '
                  'off = "Game::BackgroundHideElement( sign ); SetTimeout( on, %d )"; SetTimeout( off, %d )'
                  % (period_ms, period_ms, period_ms))
        return level_of(start_script(script) + background_elements([element]))
    return make


def element_file(own):
    """The level is a background element file of about 21 KB of strokes, which 60 of its own
    elements name (refused as more than 1 MB of element files)."""
    elements = background_elements('<ExternalBackgroundElement filename="%s" id="e%d"/>\n' % (own, i)
                                   for i in range(60))
    strokes = []
    while len(level_of("<BackgroundDrawingData>%s</BackgroundDrawingData>\n" % "".join(strokes) + elements,
                       ' type="show_always"')) < 21000:
        i = len(strokes)
        x, y = 200 + i * 7 % 380, 100 + i * 13 % 470
        strokes.append(draw_data(BRUSH, [(x, y), (x + 5, y + 9), (x + 2, y + 12)]))
    return level_of("<BackgroundDrawingData>%s</BackgroundDrawingData>\n" % "".join(strokes) + elements,
                    ' type="show_always"')


def adding_elements(_):
    """Ten timers, each adding a background element every millisecond: each shows the
    screen-sized background picture, up to the 500 a level may hold."""
    timer = 't = "Game::BackgroundAddElement( %s, e ); SetTimeout( t, 1 )"' % SCREEN_DESCRIPTION
    return level_of(start_script(timer + "; " + repeated("SetTimeout( t, 1 )", 10)))


def screen_elements(_):
    """500 background elements naming the screen-sized background description (40 KB)."""
    return level_of(background_elements('<ExternalBackgroundElement filename="%s" id="e%d"/>\n'
                                        % (SCREEN_DESCRIPTION, i) for i in range(500)))


def screen_bodies(_):
    """480 fixed bodies whose picture is the screen-sized background picture."""
    return level_of(bodies(picture_body(*grid(i), SCREEN_PICTURE) for i in range(480)))


# The level as its own background element file, named by many elements or added at play.
def element_strokes(count):
    """`count` short strokes of the brush spread over a 380 x 470 patch of the design space."""
    def point(i):
        return 200 + i * 7 % 380, 100 + i * 13 % 470
    return "".join(draw_data(BRUSH, [(x, y), (x + 5, y + 9), (x + 2, y + 12)]) for x, y in map(point, range(count)))


def element_file_level(strokes, content):
    """A level that is also a background element file shown from the start: its root carries the
    strokes an element of it draws, beside the level's own content."""
    return level_of("<BackgroundDrawingData>%s</BackgroundDrawingData>\n" % element_strokes(strokes) + content,
                    ' type="show_always"')


def self_element_file(elements, strokes):
    def make(own):
        """The level is a background element file of `strokes` short strokes, which `elements`
        of its own elements name: the file was read once, but every element built all of its
        strokes and their drawing groups again (500 x 1,500 held 1.3 GB and took 47 s of
        processor time for a second of play)."""
        return element_file_level(strokes, background_elements(
            '<ExternalBackgroundElement filename="%s" id="e%d"/>\n' % (own, i) for i in range(elements)))
    return make


def self_element_file_added(strokes):
    def make(own):
        """The level is a background element file of `strokes` short strokes, and ten timers of
        its start script add an element of it every millisecond, up to the 500 a level may
        hold: each added element built all of its strokes again (1,500 strokes: 1.3 GB)."""
        timer = 't = "Game::BackgroundAddElement( %s, e ); SetTimeout( t, 1 )"' % own
        return element_file_level(strokes, start_script(timer + "; " + repeated("SetTimeout( t, 1 )", 10)))
    return make


# The level as the tutorial it starts, each page of which shows the level as a sprite collection.
def compact_resized_member(picture=BIG_PICTURE):
    """A collection member of the picture resized to 2048 x 2048, its rectangle the picture's."""
    return ('<SpriteEntry><Sprite><ImageFilename>%s</ImageFilename><Resize size_x="2048" size_y="2048"/>'
            '</Sprite></SpriteEntry>\n' % picture)


def self_tutorial(members, pages=200):
    def make(own):
        """The level's start script starts the level itself as a tutorial (the tutorial reader
        reads the pages below any root), whose `pages` pages each show the level, read as a
        sprite collection of `members` members resized to 2048 x 2048 (16 MB each), and end as
        soon as a page may: each page shown made every copy again, for a tutorial the level's
        bounds did not see (40 held 690 MB and took minutes for six seconds of play; 300
        passed 4 GB)."""
        page = '<TutorialPage image_filename="%s" timeout="0" use_timeout="1"/>\n' % own
        return level_of("".join(compact_resized_member() for _ in range(members)) + page * pages +
                        start_script("Game::TutorialStart( %s )" % own), ' type="sprite_collection"')
    return make


# A level at its bound of shown screens that opens the game's own screens over it.
SCREEN_BOUND_BODIES = 19


def screen_bound(script):
    def make(_):
        """19 fixed bodies showing the screen-sized background picture: with the level's own
        background, the twenty screens a level may show. Then its start script opens the
        game's own screens (the in-game menu, the movie bars), which are not the level's to
        pay for (their pictures were refused as the level's)."""
        return level_of(start_script(script) + bodies(picture_body(*grid(i), SCREEN_PICTURE)
                                                      for i in range(SCREEN_BOUND_BODIES)))
    return make


def pictures_and_notes(_):
    """Within every bound of its own: 28 drawings of big frames that hold some 90 % of the
    picture budget, and 60,000 elements nobody reads. No one bound counts what the two come to
    together: the backstop measures the memory the load takes and refuses the level."""
    frames = []
    for i in range(28):
        y = 100 + 2 * i
        frames.append(drawn_body(20, 20, [draw_data(BRUSH, [(100, y), (860, y), (860, y + 600), (100, y + 600),
                                                           (100, y + 2)])]))
    return level_of("<Notes>%s</Notes>\n" % ("<x/>" * 60000) + bodies(frames))


# Each case: its name and the level given the name it is read by.
CASES = [
    ("self_description_resize_2048", self_description_resize),
    ("self_collection_40", self_collection(40)),
    ("self_collection_380", self_collection(380)),
    ("proc_self_collection_7", proc_self_collection),
    ("description_names_outside", description_names_outside),
    ("self_brush_jitter", self_brush_jitter),
    ("self_brush_60_spellings", self_brush_spellings),
    ("self_stroke_4096_x3", self_stroke),
    ("self_shape_7m_pixels_45000_notes", self_shape_with_notes),
    ("self_recording_12_big", self_recording_big),
    ("self_recording_1500", self_recording_many),
    ("variable_answered_1000", answered_value),
    ("variable_copied_150", copied_value),
    ("variable_timer_copies_20", timer_copying_value),
    ("variable_timer_not_1000", timer_answering_value),
    ("rotation_3e38", far_rotation),
    ("blinking_element_500ms", blinking_element(500)),
    ("blinking_element_every_pass", blinking_element(1)),
    ("element_file_60", element_file),
    ("adding_elements_every_ms", adding_elements),
    ("screen_elements_500", screen_elements),
    ("screen_bodies_480", screen_bodies),
    ("self_element_file_274x323", self_element_file(274, 323)),
    ("self_element_file_500x400", self_element_file(500, 400)),
    ("self_element_file_500x1500", self_element_file(500, 1500)),
    ("self_element_file_added_400", self_element_file_added(400)),
    ("self_element_file_added_1500", self_element_file_added(1500)),
    ("self_tutorial_40", self_tutorial(40)),
    ("self_tutorial_300", self_tutorial(300)),
    ("screen_bound_menu_open", screen_bound('SetTimeout( "Game::MenuOpen()", 800 )')),
    ("screen_bound_movie_bars", screen_bound("Game::MovieBarsOpen()")),
    ("pictures_and_notes", pictures_and_notes),
]


def check(name, text, own):
    """Fails unless the level is well formed and under every limit of a level file."""
    size = len(text.encode())
    if size > MAX_LEVEL_BYTES:
        raise SystemExit("%s: %d bytes, more than a level file may hold" % (name, size))
    root = ElementTree.fromstring(text)
    kinds = {
        "bodies": root.findall("./World/Bodies/Body"),
        "stars": root.findall("./Collectables/Collectable"),
        "pins": root.findall("./UserPins/UserPin") + root.findall("./WallPins/WallPin"),
        "force objects": root.findall("./ForceObjects/ForceObject"),
        "background elements": root.findall("./Background/BackgroundHandler/*"),
    }
    for kind, found in kinds.items():
        if len(found) > MAX_OBJECTS:
            raise SystemExit("%s: %d %s, more than a level may hold" % (name, len(found), kind))
    names_itself = any(node.text == own for node in root.iter("GfxFilename")) or \
        any(node.text == own for node in root.iter("BrushFile")) or \
        any(node.get("gfx_file") == own for node in root.iter("Collectable")) or \
        any(node.get("image_filename") == own for node in root.iter("TutorialPage"))
    if names_itself and size > MAX_DESCRIPTION_BYTES:
        raise SystemExit("%s: read as a description or brush, but %d bytes" % (name, size))


def make_cases(own_name):
    """Every case as (name, level text), each naming itself by own_name(case name), checked."""
    made = []
    for name, make in CASES:
        own = own_name(name)
        text = make(own)
        check(name, text, own)
        made.append((name, text))
    return made


# Level pictures: the level's picture as a PNG carrying the level in text chunks (see
# skribo_full/share/levelpng.h), whose compressed text chunks inflate far beyond the file.
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
LEVEL_PICTURE_SIZE = (256, 192)
LEVEL_TEXT_KEYS = ("SkriboLevel", "Checksum", "Version", "WebId")
# A compressed text as large as the reader takes one (its chunk limit is 8 MB, key included):
# zlib turns this much of one letter into about 8 KB.
BIG_TEXT_BYTES = (8 << 20) - 256


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


_compressed = {}


def compressed(text):
    """The text compressed by zlib; a big text once (the pictures repeat it)."""
    if len(text) < 4096:
        return zlib.compress(text, 9)
    if text not in _compressed:
        _compressed[text] = zlib.compress(text, 9)
    return _compressed[text]


def text_chunk(kind, key, text):
    """A text chunk: b"tEXt" as it stands, b"zTXt" compressed, b"iTXt" compressed (without a
    language or translated key)."""
    key = key.encode("latin-1")
    if kind == b"tEXt":
        return png_chunk(kind, key + b"\0" + text)
    if kind == b"zTXt":
        return png_chunk(kind, key + b"\0\0" + compressed(text))
    return png_chunk(kind, key + b"\0\1\0\0\0" + compressed(text))


def png_chunks(png):
    """The (kind, whole chunk bytes) of a PNG file, after its signature."""
    chunks, at = [], len(PNG_SIGNATURE)
    while at < len(png):
        (length,) = struct.unpack(">I", png[at:at + 4])
        chunks.append((png[at + 4:at + 8], png[at:at + 12 + length]))
        at += 12 + length
    return chunks


def level_checksum(text):
    """The checksum a level picture keeps beside its level text (tulk/util/checksum.cpp): 32
    lower-case letters, empty for an empty text."""
    if not text:
        return ""
    mask = 0xFFFFFFFF
    words = [((i - 0x2545F491) & mask) ^ ((i + 0x9E3779B9) & mask) for i in range(32)]
    position = 0
    for byte in text:
        signed = byte - 256 if byte > 127 else byte
        value = signed * signed + 0x3C6EF372
        words[position] = (words[position] + value) & mask
        mixed = words[(position + 1) % 32] ^ value
        mixed = mixed - (1 << 32) if mixed >= 1 << 31 else mixed
        position = (position + (mixed if mixed >= 1 else 1 - mixed)) % 32
    return "".join(chr(abs(w - (1 << 32) if w >= 1 << 31 else w) % 26 + ord("a")) for w in words)


_pictures = {}


def picture_png(width, height):
    """A picture of the size: a pale sky over a dark floor, its bottom corner a drawn box."""
    if (width, height) not in _pictures:
        rows = bytearray()
        for y in range(height):
            for x in range(width):
                floor = y >= height * 5 // 6
                box = width // 8 <= x < width // 4 and height * 4 // 6 <= y < height * 5 // 6
                rows += bytes((40, 30, 20, 255) if floor or box else (200, 220, 240, 255))
        _pictures[(width, height)] = encode_png(width, height, bytes(rows), 4, filters=(1,))
    return _pictures[(width, height)]


def picture_with_texts(size, before=(), after=()):
    """A PNG picture of the size whose chunks `before` stand in front of its image data and
    `after` behind it."""
    chunks = png_chunks(picture_png(*size))
    head = b"".join(c for k, c in chunks if k == b"IHDR")
    image = b"".join(c for k, c in chunks if k == b"IDAT")
    return PNG_SIGNATURE + head + b"".join(before) + image + b"".join(after) + png_chunk(b"IEND", b"")


def level_texts(level, kind=b"tEXt", web_id=None):
    """The text chunks of the kind that carry the level text in a level picture."""
    level = level.encode()
    texts = [(LEVEL_TEXT_KEYS[0], level), (LEVEL_TEXT_KEYS[1], level_checksum(level).encode()),
             (LEVEL_TEXT_KEYS[2], b"1.0.0")] + ([(LEVEL_TEXT_KEYS[3], web_id.encode())] if web_id else [])
    return [text_chunk(kind, key, text) for key, text in texts]


def level_picture(level, before=(), after=(), kind=b"tEXt", web_id=None):
    """A level picture of the level text: the chunks `before` stand in front of the image data,
    `after` behind it, then the level's own texts of the kind (the last of each key counts)."""
    return picture_with_texts(LEVEL_PICTURE_SIZE, before, list(after) + level_texts(level, kind, web_id))


PICTURE_LEVEL = level_of(bodies([picture_body(0, 4, "data/gfx/objects/star.png")]))


def big_texts(kind, count):
    def make():
        """`count` compressed texts of the kind, each 8 MB of one letter (8 KB in the file), half
        in front of the image data and half behind, under the level picture's keys and another:
        the reader inflated and held every one (and copied it) before it looked at a key
        (100 held 1.6 GB)."""
        keys = ("Comment",) + LEVEL_TEXT_KEYS
        chunks = [text_chunk(kind, keys[i % len(keys)], b"x" * BIG_TEXT_BYTES) for i in range(count)]
        return level_picture(PICTURE_LEVEL, chunks[:count // 2], chunks[count // 2:])
    return make


# Each level picture: its name and its bytes.
PICTURE_CASES = [
    ("ztxt_12x8mb", big_texts(b"zTXt", 12)),
    ("ztxt_100x8mb", big_texts(b"zTXt", 100)),
    ("itxt_12x8mb", big_texts(b"iTXt", 12)),
    ("itxt_100x8mb", big_texts(b"iTXt", 100)),
]


def make_picture_cases():
    """Every level picture case as (name, PNG bytes)."""
    return [(name, make()) for name, make in PICTURE_CASES]
