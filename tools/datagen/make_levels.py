#!/usr/bin/env python3
"""Generates the level background and the small levels of our own.

- data/gfx/background_01.png (800 x 480 RGB, cream paper with faint rules) and its sprite
  description data/gfx/background_01.xml (depth 200, behind everything), the one image every
  level background shows.
- data/levels/: small levels that together hold every element a level file knows, read by the
  tests and by build/bin/levelcheck, each laid out in the game's view as the game's own levels
  are (see make_content_levels.py: world x from -12.5 to 12.5, y from -11.4 to 3.6, the ground's
  top at y 2.5), resting until the player acts and finished by one action of the player
  (make_content_levels.py writes that solution: SAMPLE_SOLUTIONS):
  - level_01_shapes.xml (1.7.0): the ball on a stone pillar, static ground, a body of each shape
    kind (circle, box, polygon, and a file box of shape_type 1), a plank on a wall pin, two
    stars, events, a background with strokes and two background elements; a box dropped on the
    ball's right side knocks it through the stars.
  - level_02_rocket.xml (1.7.0): a cart pushed by a rocket (a force object with a wall pin on its
    arrow) towards a cannon (a body with a cannon collision listener), held by a post the player
    erases; the cart then pushes the ball over the star.
  - level_03_rope.xml (1.7.0): a rope hung between two user pins, from a ledge down to the
    ground; a kick rolls the ball off the ledge and down the rope to the star.
  - level_04_legacy121.xml (1.2.1) and level_05_legacy11.xml (1.1): the legacy forms, one
    body of each legacy kind: the ball rests on the ground, a kick to the right rolls it over
    the stars.

Positions are planned in world units (32 screen pixels each, on the 800 x 480 screen) and
written in the level files' design space: x / 0.781, y / 0.625; circle radii / 0.625; star and
pin radii, angles and force objects unscaled. Bodies' pictures are drawn in world pixels (world
units x 32; the game centres each on its body) and background strokes in screen pixels, both
written in the design space the same way. The script reads every level back and checks that
each planned position converts back within a thousandth of a unit.

Run from the repository root:  python3 tools/datagen/make_levels.py
"""

import math
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menuart  # noqa: E402
import pngfile  # noqa: E402
from raster import design_rect  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCALE_X = 0.781
SCALE_Y = 0.625
PIXELS_PER_UNIT = 32
BRUSH = "data/gfx/skribo_brush.xml"
# The ball as every level paints it, and as the menus draw it.
BALL_RED = (200, 60, 40)
# Where the legacy levels' ball lies, on their ground, in world units.
LEGACY_BALL = (4.0, 1.9)
checks = []


def num(value):
    return "%g" % round(value, 4)


def dx(x):
    return num(x / SCALE_X)


def dy(y):
    return num(y / SCALE_Y)


def point(name, x, y, check=True):
    if check:
        checks.append((name, x, y))
    return '<%s x="%s" y="%s"/>' % (name, dx(x), dy(y))


def point_text(points):
    """Screen pixels to the design space, as drawings and ropes store their points."""
    return "".join("%s,%s;" % (dx(x), dy(y)) for x, y in points)


def stroke(colour, points, centre):
    # The colour as painted. Drawings store it in the byte order blue, green, red: the game
    # paints the stored blue byte as red.
    red, green, blue = colour
    r, g, b = blue, green, red
    return ('<DrawData version="1.3.1" is_erasable="0">'
            '<Color r="%d" g="%d" b="%d" a="255" _hex="%02X%02X%02X%02X"/>' % (r, g, b, b, g, r, 255) +
            '<BrushFile>%s</BrushFile>' % BRUSH +
            '<CenterPoint x="%s" y="%s"/>' % (dx(centre[0]), dy(centre[1])) +
            '<Points><DrawData>%s</DrawData></Points></DrawData>' % point_text(points))


def drawing(name, strokes, centre):
    return '<%s><MoveBy x="0" y="0"/>%s</%s>' % (name, "".join(stroke(c, p, centre) for c, p in strokes), name)


def screen(x, y):
    return x * PIXELS_PER_UNIT, y * PIXELS_PER_UNIT


def circle_points(cx, cy, r, n=16):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n + 1)]


def outline_pixels(x, y, angle, local):
    """A body's outline (local world units) in screen pixels, closed."""
    c, s = math.cos(angle), math.sin(angle)
    pts = [screen(x + px * c - py * s, y + px * s + py * c) for px, py in local]
    return pts + pts[:1]


def gfx(strokes_pixels, colour, centre_pixels, tag="", listener="", reset=False):
    """A body's picture: strokes in screen pixels, each a point list in the body's colour or a
    (colour, points) pair of its own."""
    attributes = ' type="drawing_collection"' + (' reset_phys_pos="1"' if reset else "")
    strokes = [p if isinstance(p, tuple) else (colour, p) for p in strokes_pixels]
    return ('<Gfx%s><GameSpecificData>%s</GameSpecificData>%s<InitialRotation>0</InitialRotation>'
            '<CenterPoint x="0.5" y="0.5"/>%s</Gfx>'
            % (attributes, tag, listener, drawing("DrawingData", strokes, centre_pixels)))


def shape(kind, local=(0.0, 0.0), density=1.0, friction=0.3, restitution=0.2, radius=None, vertices=None):
    text = '<Shape shape_type="%d">%s<LocalRotation>0</LocalRotation>' % (kind, point("LocalPosition", *local,
                                                                                      check=False))
    text += '<Friction>%s</Friction><Restitution>%s</Restitution><Density>%s</Density>' % (
        num(friction), num(restitution), num(density))
    if radius is not None:
        text += '<Radius>%s</Radius>' % dy(radius)
    if vertices is not None:
        text += '<Vertices>%s</Vertices>' % "".join(point("Vertex", vx, vy, check=False) for vx, vy in vertices)
    return text + '</Shape>'


def box_vertices(hw, hh):
    return [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]


def line_pixels(x, y, angle, local):
    """An open line of a body (local world units) in screen pixels."""
    return outline_pixels(x, y, angle, local)[:-1]


def body(name, x, y, shapes, outline, colour, angle=0.0, tag="", listener="", reset=False, damping=0.0,
         details=()):
    """A body drawn as its closed outline and open detail lines inside it, in its colour; a
    detail given as (colour, line) has a colour of its own."""
    strokes = [outline_pixels(x, y, angle, outline)]
    for line in details:
        if isinstance(line, tuple):
            strokes.append((line[0], line_pixels(x, y, angle, line[1])))
        else:
            strokes.append(line_pixels(x, y, angle, line))
    return ('<Body linearDamping="%s" angularDamping="%s">%s<Rotation>%s</Rotation><Shapes>%s</Shapes>%s</Body>'
            % (num(damping), num(damping), point("Position", x, y) if name else point("Position", x, y, False),
               num(angle), "".join(shapes), gfx(strokes, colour, screen(x, y), tag, listener, reset)))


def ball(x, y):
    r = 0.6
    return body("ball", x, y, [shape(0, radius=r, restitution=0.3)], circle_points(0, 0, r)[:-1], BALL_RED,
                tag="da_ball", reset=True)


def ground(x, y, hw, hh):
    return body("ground", x, y, [shape(2, density=0.0, vertices=box_vertices(hw, hh))], box_vertices(hw, hh),
                (90, 70, 50))


def star(x, y):
    checks.append(("star", x, y))
    return ('<Collectable gfx_file="data/gfx/collectable.xml">%s<Radius>1</Radius></Collectable>'
            % point("Position", x, y, False))


def wall_pin(x, y, sprite="pin_02"):
    checks.append(("wall pin", x, y))
    return ('<WallPin gfx_file="data/gfx/%s.xml">%s<Radius>0.5</Radius></WallPin>' % (sprite, point("Position", x, y,
                                                                                                       False)))


def user_pin(x, y):
    checks.append(("user pin", x, y))
    return ('<UserPin gfx_file="data/gfx/game_pin_01.xml" removeable="0">%s<Radius>0.35</Radius></UserPin>'
            % point("Position", x, y, False))


def events(pairs):
    return "<Events>%s</Events>" % "".join(
        '<OnEvent event="%s"><ExecuteScript>%s</ExecuteScript></OnEvent>' % pair for pair in pairs)


def background(strokes, elements):
    text = "<Background>%s<BackgroundFile>data/gfx/background_01.xml</BackgroundFile><BackgroundHandler>" % (
        drawing("BackgroundDrawingData", strokes, (400, 240)))
    for element_id, kind, element_strokes in elements:
        text += ('<BackgroundElement id="%s" type="%s">%s<BackgroundFile>data/gfx/background_01.xml</BackgroundFile>'
                 '</BackgroundElement>' % (element_id, kind, drawing("BackgroundDrawingData", element_strokes,
                                                                     (400, 240))))
    return text + "</BackgroundHandler></Background>"


def level(version, parts):
    return '<Level version="%s">%s</Level>\n' % (version, "".join(parts))


# The sample levels below lie in the game's view as the game's own levels do (see
# make_content_levels.py): world x from -12.5 to 12.5, y from -11.4 to 3.6, the ground's top at
# y 2.5. Each rests until the player acts, and make_content_levels.py writes a solution of each
# (SAMPLE_SOLUTIONS).

# level_01_shapes: the ball waits on a stone pillar at the right; a box dropped on its right side
# (SHAPES_BOX, a box stroke's corners) knocks it off to the left through both stars, while a
# kick (to the right) sends it the other way, to the triangle. The start-up event opens the movie
# bars, which hide the screen above y -9 and below y 1.25 until the first drawing closes them:
# the ball and the first star lie between them.
SHAPES_BALL = (7.0, -1.1)
SHAPES_BOX = (7.3, -6.0, 8.8, -4.5)


def level_shapes():
    triangle = [(-0.8, 0.6), (0.8, 0.6), (0.0, -1.2)]
    plank = box_vertices(2.5, 0.2)
    pillar = box_vertices(0.3, 1.5)
    bodies = [
        ground(0.0, 3.0, 12.6, 0.5),
        body("pillar", SHAPES_BALL[0], 1.0, [shape(2, density=0.0, vertices=pillar)], pillar, (110, 110, 120)),
        ball(*SHAPES_BALL),
        # The other bodies stand on the ground, the box turned so that it settles.
        body("circle", -2.0, 1.7, [shape(0, radius=0.8)], circle_points(0, 0, 0.8)[:-1], (200, 60, 40),
             tag="removeable"),
        body("box", -4.5, 1.6, [shape(2, vertices=box_vertices(0.7, 0.7))], box_vertices(0.7, 0.7),
             (60, 160, 60), angle=0.3),
        body("file box", -7.0, 1.5, [shape(1, local=(0.0, 0.0))], box_vertices(1.0, 1.0), (160, 120, 40)),
        body("triangle", 10.5, 1.9, [shape(2, vertices=triangle)], triangle, (120, 60, 160), damping=0.2),
        # The plank hangs level on its wall pin above the boxes.
        body("plank", -6.0, -3.0, [shape(2, vertices=plank, density=0.5)], plank, (110, 90, 60)),
    ]
    hill = [screen(x / 4.0, 12.5 - math.sin(x / 8.0)) for x in range(0, 101, 4)]
    return level("1.7.0", [
        events([("event_startup", "Game::MovieBarsOpen()"), ("event_drawanobject", "Game::MovieBarsClose()")]),
        background([((120, 160, 90), hill)],
                   [("hint", "show_after_userpin", [((200, 80, 80), [(600, 60), (640, 90), (700, 60)])]),
                    ("sign", "hide_after_userpin", [((80, 80, 200), [(60, 60), (120, 60), (120, 100)])])]),
        "<Collectables>%s%s</Collectables>" % (star(4.6, -0.8), star(1.5, 1.5)),
        "<WallPins>%s</WallPins>" % wall_pin(-6.0, -3.0),
        "<ForceObjects></ForceObjects>",
        "<UserPins></UserPins>",
        "<World><Bodies>%s</Bodies></World>" % "".join(bodies),
        "<Ropes></Ropes>",
    ])


# level_02_rocket: the rocket's cart at the left presses against a heavy post that the player may
# erase (at ROCKET_POST); without it the cart runs into the ball and sends it over the star on
# the ground towards the cannon at the right.
ROCKET_POST = (-6.0, 1.5)


def level_rocket():
    cart = box_vertices(1.5, 0.5)
    post = box_vertices(0.3, 1.0)
    cannon_listener = ('<CollisionListener type="cannon"><RelativePosition x="-1" y="0"/>'
                       '<ExplosionRadius>3</ExplosionRadius><ExplosionForce>40</ExplosionForce>'
                       '<ExplosionTime>500</ExplosionTime></CollisionListener>')
    cannon = body("cannon", 10.0, 1.5, [shape(2, density=0.0, vertices=box_vertices(1.0, 1.0))],
                  box_vertices(1.0, 1.0), (60, 60, 60), listener=cannon_listener)
    # The rocket pushes with 50 times its arrow (100 units of force): the post's friction on the
    # ground holds more than that.
    bodies = [ground(0.0, 3.0, 12.6, 0.5), ball(-4.5, 1.9),
              body("cart", -8.0, 2.0, [shape(2, vertices=cart)], cart, (200, 120, 40)),
              body("post", ROCKET_POST[0], ROCKET_POST[1], [shape(2, vertices=post, density=30.0, friction=0.5)],
                   post, (165, 105, 45), tag="removeable"),
              cannon]
    # The arrow's tail lies on the cart, its direction to the right; the wall pin on the arrow
    # mounts the rocket. Force objects are stored unscaled.
    force = ('<ForceObject><ForcePosition x="-9" y="2"/><ForceDirection x="2" y="0"/></ForceObject>')
    return level("1.7.0", [
        events([("event_startup", "SetTimeout( \"Game::MovieBarsClose()\", 1000 );")]),
        background([], []),
        "<Collectables>%s</Collectables>" % star(4.0, 1.5),
        "<WallPins>%s</WallPins>" % wall_pin(-8.0, 2.0, "pin_03"),
        "<ForceObjects>%s</ForceObjects>" % force,
        "<UserPins></UserPins>",
        "<World><Bodies>%s</Bodies></World>" % "".join(bodies),
        "<Ropes></Ropes>",
    ])


# level_03_rope: a rope hung between two user pins, from just off the corner of a stone ledge
# down to the ground. A kick (at ROPE_BALL) rolls the ball off the ledge onto the rope, down which
# it rolls to the star on the ground.
ROPE_BALL = (-5.5, -2.1)


def level_rope():
    left, right = (-3.3, -1.3), (4.5, 2.2)
    points = [(left[0] + (right[0] - left[0]) * k / 10.0,
               left[1] + (right[1] - left[1]) * k / 10.0 + 0.3 * math.sin(math.pi * k / 10.0)) for k in range(11)]
    for index, (x, y) in enumerate(points):
        checks.append(("rope point %d" % index, x, y))
    rope = ('<RopeBody game_specific="da_rope_1"><Color r="90" g="60" b="30" a="255" _hex="1E3C5AFF"/>'
            '<RopeData><Vertices>%s</Vertices></RopeData></RopeBody>' % point_text(points))
    ledge = box_vertices(4.5, 2.0)
    bodies = [ground(0.0, 3.0, 12.6, 0.5),
              body("ledge", -8.0, 0.5, [shape(2, density=0.0, vertices=ledge)], ledge, (110, 110, 120)),
              ball(*ROPE_BALL)]
    return level("1.7.0", [
        events([("event_levelend", "Game::MenuOpen()")]),
        background([], []),
        "<Collectables>%s</Collectables>" % star(7.5, 1.5),
        "<WallPins></WallPins>",
        "<ForceObjects></ForceObjects>",
        "<UserPins>%s%s</UserPins>" % (user_pin(*left), user_pin(*right)),
        "<World><Bodies>%s</Bodies></World>" % "".join(bodies),
        "<Ropes>%s</Ropes>" % rope,
    ])


def legacy_body(kind, x, y, size, static=False, tag="", vertices=None, colour=(90, 70, 50)):
    checks.append(("legacy %d" % kind, x, y))
    outline = vertices if vertices else (circle_points(0, 0, size[0] / 2)[:-1] if kind == 1 else
                                         box_vertices(size[0] / 2, size[1] / 2))
    text = ('<Body id="%d" shape="%d" is_static="%d" collisionGroup="0">%s<Rotation>0</Rotation>'
            '<Radius x="%s" y="%s"/><Friction>0.3</Friction><Mass>1</Mass><GameSpecificData>%s</GameSpecificData>%s'
            % (len(checks), kind, 1 if static else 0, point("Position", x, y, False), num(size[0]), num(size[1]), tag,
               gfx([outline_pixels(x, y, 0.0, outline)], colour, screen(x, y))))
    if vertices:
        text += "<PolygonVertices>%s</PolygonVertices>" % "".join(
            '<Vertex x="%s" y="%s"/>' % (num(vx), num(vy)) for vx, vy in vertices)
    return text + "</Body>"


def legacy_world(triangle_at):
    """The ground across the view (top at y 2.5, as the game's own levels'), the ball on it and
    a triangle at `triangle_at`."""
    triangle = [(-1.0, 0.8), (1.0, 0.8), (0.0, -0.8)]
    return ('<World iterations="10" damping="1">%s%s%s<Joint/></World>'
            % (legacy_body(0, 0.0, 3.0, (25.0, 1.0), static=True),
               legacy_body(1, LEGACY_BALL[0], LEGACY_BALL[1], (1.2, 1.2), tag="da_ball", colour=BALL_RED),
               legacy_body(2, triangle_at[0], triangle_at[1], (2.0, 1.6), vertices=triangle,
                           colour=(120, 60, 160))))


def level_legacy121():
    # The triangle hangs on its wall pin at the right end of the ground, where it stops the
    # ball; the star lies on the ground between them.
    pin = (11.0, 1.7)
    return level("1.2.1", [
        background([], []),
        "<Collectables>%s</Collectables>" % star(9.0, 1.5),
        "<WallPins>%s</WallPins>" % wall_pin(*pin),
        "<UserPins></UserPins>",
        legacy_world(pin),
    ])


def level_legacy11():
    # Two stars on the ground to the ball's right; the triangle stands on the ground at its
    # right end, where the ball pushes it and stops.
    return level("1.1", [
        "<Background>data/gfx/background_01.xml</Background>",
        star(6.5, 1.5),
        star(8.5, 1.5),
        legacy_world((11.0, 1.7)),
    ])


def check_level(path, text):
    root = ElementTree.fromstring(text)
    found = []
    for element in root.iter():
        if element.tag == "Position" and element.get("x") is not None:
            found.append((float(element.get("x")) * SCALE_X, float(element.get("y")) * SCALE_Y))
    for vertices in root.iter("Vertices"):
        if vertices.text:
            for piece in vertices.text.strip(";").split(";"):
                x, y = piece.split(",")
                found.append((float(x) * SCALE_X, float(y) * SCALE_Y))
    for name, x, y in checks:
        if not any(abs(fx - x) < 1e-3 and abs(fy - y) < 1e-3 for fx, fy in found):
            sys.exit("self-check failed: %s at (%g, %g) does not read back in %s" % (name, x, y, path))


def write_text(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", newline="\n") as out:
        out.write(text)
    print(path)


def write_background():
    pic = menuart.paper(800, 480, seed=21)
    pixels = pic.rgb_bytes()
    full = os.path.join(ROOT, "data/gfx/background_01.png")
    pngfile.write_png(full, 800, 480, pixels, 3, (2,))
    if pngfile.read_png(full) != (800, 480, 3, pixels):
        sys.exit("self-check failed: background_01.png does not read back")
    print("data/gfx/background_01.png")
    write_text("data/gfx/background_01.xml",
               '<Sprite type="sprite_base">\n'
               '    <ImageFilename>data/gfx/background_01.png</ImageFilename>\n'
               '    <ImageRect x="%d" y="%d" w="%d" h="%d"/>\n' % design_rect(0, 0, 800, 480) +
               '    <Z>200</Z>\n'
               '</Sprite>\n')


def main():
    if "--levels-only" not in sys.argv:
        write_background()
    for name, make in (("level_01_shapes", level_shapes), ("level_02_rocket", level_rocket),
                       ("level_03_rope", level_rope), ("level_04_legacy121", level_legacy121),
                       ("level_05_legacy11", level_legacy11)):
        checks.clear()
        text = make()
        check_level(name, text)
        root = ElementTree.fromstring(text)
        ElementTree.indent(root, space="  ")
        write_text("data/levels/%s.xml" % name, ElementTree.tostring(root, encoding="unicode") + "\n")


if __name__ == "__main__":
    main()
