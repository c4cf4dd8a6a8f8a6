#!/usr/bin/env python3
"""Generates the island map's pictures and data files.

Under data/gfx/ui/:
- skribo_map_background.xml/.png: the whole screen (800 x 480): sea-blue paper with faint waves.
- map_select_empty, map_select_filled, map_select_unreachable, map_select_seastuff (.xml/.png):
  the four level-button looks (completed: green with a tick; open: orange with a ring; not yet
  open: grey with a bar; harbour: blue with an anchor), 48 x 48 frames (normal, under the
  pointer, pressed) animated on "mouse_out", "mouse_over", "mouse_down" and "mouse_up".
- map_ball.xml/.png (42 x 34, its rotation centre (21, 17) in the middle) and
  map_ball_shadow.xml/.png.
- map_star_lock.xml/.png: a padlock with a star, drawn over a locked island of the sea view.
- map_island01.xml/.png to map_island03.xml/.png: the islands of the sea view; each
  description carries the picture's place on the screen.
Under data/map/:
- map_data.xml: three islands, each a harbour and a chain of the levels make_content_levels.py
  puts on it, from "data/levels/tutorial_draw_a_box.xml" on; island_data.xml locks island 2
  and 3 until the stars of the islands before them are collected.
- map_colors.xml (the pen's colours), islands_and_cameras.xml with the camera files
  camera_sea.xml and camera_island01.xml to camera_island03.xml, island_data.xml,
  island01_drawing.xml (the erasable picture drawn on island 1) and sea_drawing.xml.
Under data/levels/: island2_drop.xml, a small level of the tests (the player's levels come
from make_content_levels.py, which this tool reads, so run that first).

The level lists ("level_list.xml") are not written here: the game's own update
(`Game::DevUpdateLevelMap()`) makes them from map_data.xml (see README).

Run from the repository root:  python3 tools/datagen/make_map.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content_levels as content  # noqa: E402
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
UI = "data/gfx/ui"
MAP = "data/map"
LEVELS = "data/levels"

BUTTON = 48
BALL = (42, 34)
LOCK = 56
ISLANDS = [  # island id, screen place, size, stars needed (the stars of earlier islands)
    (1, (70, 120), (300, 210), content.ISLAND_LOCKS[1]),
    (2, (450, 150), (260, 190), content.ISLAND_LOCKS[2]),
    (3, (250, 345), (240, 125), content.ISLAND_LOCKS[3]),
]


def design_x(v):
    return v * 1000.0 / raster.SCALE_X


def design_y(v):
    return v * 1000.0 / raster.SCALE_Y


def rect_text(tag, x, y, w, h):
    dx, dy, dw, dh = raster.design_rect(x, y, w, h)
    return '    <%s x="%d" y="%d" w="%d" h="%d"/>\n' % (tag, dx, dy, dw, dh)


def plain(image, size, place=(0, 0), depth=None):
    text = '<Sprite type="sprite_base">\n    <ImageFilename>%s/%s</ImageFilename>\n' % (UI, image)
    text += rect_text("ImageRect", place[0], place[1], size[0], size[1])
    if depth is not None:
        text += "    <Z>%d</Z>\n" % depth
    return text + "</Sprite>\n"


def button_description(image, depth):
    w = h = BUTTON
    text = '<Sprite type="sprite_animated">\n    <ImageFilename>%s/%s</ImageFilename>\n' % (UI, image)
    text += rect_text("ImageRect", 0, 0, w, h)
    text += "    <Z>%d</Z>\n    <CurrentAnimation>mouse_out</CurrentAnimation>\n" % depth
    for name, frame in [("mouse_out", 0), ("mouse_over", 1), ("mouse_down", 2), ("mouse_up", 1)]:
        x, y, fw, fh = raster.design_rect(0, frame * h, w, h)
        text += ('    <Animation name="%s" loop="0">\n        <Frame type="frame_rect">\n'
                 '            <Rect x="%d" y="%d" w="%d" h="%d"/>\n            <FrameLength>300</FrameLength>\n'
                 '        </Frame>\n    </Animation>\n' % (name, x, y, fw, fh))
    return text + "</Sprite>\n"


def background():
    w, h = 800, 480
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: True, lambda x, y: mix(rgb("#7fb8d8"), rgb("#3d7fae"), y / h), samples=1)
    # Faint wave marks in rows.
    c.fill_shape(lambda x, y: abs((y % 40) - 20 - 4 * math.sin(x / 18.0 + y)) < 0.8, rgb("#ffffff", 0.18), samples=1)
    return c


def button_sheet(face, sign):
    """Three frames: normal, under the pointer (lighter, gold rim), pressed (darker, smaller)."""
    s = BUTTON
    c = raster.Canvas(s, 3 * s)
    top, low, edge = face
    for k in range(3):
        cx, cy = s / 2.0, k * s + s / 2.0
        r = s / 2.0 - (4 if k == 2 else 2)
        box = (0, k * s, s, (k + 1) * s)
        rim = rgb("#f6d365") if k == 1 else rgb(edge)
        c.fill_shape(raster.disc(cx, cy, r), rim, box=box)
        light = 0.25 if k == 1 else (-0.25 if k == 2 else 0.0)

        def shade(x, y, y0=k * s, light=light):
            base = mix(rgb(top), rgb(low), (y - y0) / s)
            return mix(base, rgb("#ffffff") if light > 0 else rgb("#000000"), abs(light))
        c.fill_shape(raster.disc(cx, cy, r - 3), shade, box=box)
        sign(c, cx, cy, r, box)
    return c


def tick(c, cx, cy, r, box):
    for a, b in [((cx - r * 0.45, cy), (cx - r * 0.1, cy + r * 0.35)), ((cx - r * 0.1, cy + r * 0.35), (cx + r * 0.5, cy - r * 0.4))]:
        c.fill_shape(raster.thick_line(a, b, 2.6), rgb("#ffffff"), box=box)


def ring(c, cx, cy, r, box):
    c.fill_shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r * 0.45) < 2.6, rgb("#ffffff"), box=box)
    c.fill_shape(raster.disc(cx, cy, r * 0.15), rgb("#ffffff"), box=box)


def bar(c, cx, cy, r, box):
    c.fill_shape(raster.thick_line((cx - r * 0.5, cy), (cx + r * 0.5, cy), 3.0), rgb("#4a4a4a"), box=box)


def anchor(c, cx, cy, r, box):
    white = rgb("#ffffff")
    c.fill_shape(raster.thick_line((cx, cy - r * 0.5), (cx, cy + r * 0.45), 2.0), white, box=box)
    c.fill_shape(raster.thick_line((cx - r * 0.3, cy - r * 0.25), (cx + r * 0.3, cy - r * 0.25), 2.0), white, box=box)
    c.fill_shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r * 0.45) < 2.0 and y > cy + r * 0.05, white, box=box)
    c.fill_shape(lambda x, y: abs(math.hypot(x - cx, y - (cy - r * 0.6)) - r * 0.12) < 1.5, white, box=box)


def ball():
    w, h = BALL
    c = raster.Canvas(w, h)
    cx, cy, r = w / 2.0, h / 2.0, 15.5
    c.fill_shape(raster.disc(cx, cy, r), rgb("#7a1d12"))
    c.fill_shape(raster.disc(cx, cy, r - 2), lambda x, y: mix(rgb("#f26d5b"), rgb("#b8321f"), (y - 1) / h))
    # A stripe, so the rolling shows.
    c.fill_shape(lambda x, y: abs(x - cx) < 2.5 and (x - cx) ** 2 + (y - cy) ** 2 < (r - 2) ** 2, rgb("#ffffff", 0.8))
    c.fill_shape(raster.disc(cx - 5, cy - 6, 4), rgb("#ffffff", 0.45))
    return c


def shadow():
    w, h = BALL
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: ((x - w / 2.0) / 17.0) ** 2 + ((y - h * 0.78) / 6.0) ** 2 <= 1, rgb("#000000", 0.35))
    return c


def star_points(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
             cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)]


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def lock():
    s = LOCK
    c = raster.Canvas(s, s)
    c.fill_shape(lambda x, y: abs(math.hypot(x - s / 2.0, y - s * 0.38) - s * 0.2) < 3.5 and y < s * 0.45,
                 rgb("#3b3b3b"))
    c.fill_shape(raster.rounded_rect(s * 0.15, s * 0.4, s * 0.85, s * 0.95, 6), rgb("#2b2b2b"))
    c.fill_shape(raster.rounded_rect(s * 0.18, s * 0.43, s * 0.82, s * 0.92, 5), rgb("#d9a23a"))
    c.fill_shape(polygon(star_points(s / 2.0, s * 0.68, 11, 4.5)), rgb("#fff4c0"))
    return c


def island_picture(size, seed):
    w, h = size
    c = raster.Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0

    def shore(x, y, grow=0.0):
        a = math.atan2(y - cy, x - cx)
        wobble = 1 + 0.08 * math.sin(3 * a + seed) + 0.05 * math.sin(7 * a + 2 * seed)
        return ((x - cx) / (w * 0.40 + grow)) ** 2 + ((y - cy) / (h * 0.38 + grow)) ** 2 <= wobble ** 2
    c.fill_shape(lambda x, y: shore(x, y, 6), rgb("#e9d8a6", 0.9), samples=2)
    c.fill_shape(shore, lambda x, y: mix(rgb("#7cbf5a"), rgb("#3f8a3a"), y / h), samples=2)
    for k in range(3):
        tx, ty = cx + (k - 1) * w * 0.2, cy - h * 0.05 + (k % 2) * h * 0.15
        c.fill_shape(polygon([(tx, ty - 22), (tx - 14, ty + 6), (tx + 14, ty + 6)]), rgb("#2d6a2d"))
    return c


def island_description(index, place, size):
    return plain("map_island0%d.png" % index, size, place)


def drawing_group(strokes, erasable=True):
    """A drawing file: strokes of (colour, screen points), written in the design space. Drawing
    files keep red and blue the other way round (the brush exchanges them when it paints)."""
    text = "<DrawingData>\n    <MoveBy x=\"0\" y=\"0\"/>\n"
    for (r, g, b), points in strokes:
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        centre = (int(design_x((min(xs) + max(xs)) / 2)), int(design_y((min(ys) + max(ys)) / 2)))
        r, b = b, r
        hex_text = "%02X%02X%02XFF" % (b, g, r)
        text += ('    <DrawData version="1.3.1" is_erasable="%d">\n'
                 '        <Color r="%d" g="%d" b="%d" a="255" _hex="%s"/>\n'
                 '        <BrushFile>data/gfx/skribo_brush.xml</BrushFile>\n'
                 '        <CenterPoint x="%d" y="%d"/>\n'
                 '        <Points>\n            <DrawData>%s</DrawData>\n        </Points>\n'
                 '    </DrawData>\n' % (1 if erasable else 0, r, g, b, hex_text, centre[0], centre[1],
                                       "".join("%.4f,%.4f;" % (design_x(x), design_y(y)) for x, y in points)))
    return text + "</DrawingData>\n"


def island01_drawing():
    """A sandbank with a grassy middle and a palm tree, drawn in strokes in island 1's view
    around (300, 292), y 252 to 332: something for the player to draw over and rub out."""
    cx, cy, half_width, half_height = 300.0, 292.0, 150.0, 40.0
    strokes = []
    for i, y in enumerate(range(252, 333, 5)):
        dy = (y - cy) / half_height
        if abs(dy) >= 1.0:
            continue
        reach = half_width * math.sqrt(1.0 - dy * dy)
        grass = abs(dy) < 0.55 and i % 2 == 0
        colour = (120, 170, 80) if grass else (214, 190, 120)
        shrink = 18.0 if grass else 0.0
        xs = [cx - reach + shrink + k * 8.0 for k in range(int((2 * (reach - shrink)) / 8.0) + 1)]
        points = [(x, y + 1.5 * math.sin(x / 19.0 + i)) for x in xs]
        if len(points) > 1:
            strokes.append((colour, points))
    trunk = [(372 + 4 * math.sin(t / 6.0), 282 - t) for t in range(0, 61, 6)]
    strokes.append(((130, 90, 50), trunk))
    top = trunk[-1]
    for angle in (-2.6, -2.0, -1.2, -0.5):
        leaf = [(top[0] + r * math.cos(angle), top[1] + r * math.sin(angle) + 0.012 * r * r)
                for r in range(0, 37, 6)]
        strokes.append(((60, 140, 60), leaf))
    return drawing_group(strokes)


def sea_drawing():
    strokes = []
    for row, y in enumerate((60, 420)):
        points = [(x, y + 8 * math.sin(x / 30.0 + row)) for x in range(40, 761, 10)]
        strokes.append(((240, 250, 255), points))
    return drawing_group(strokes)


def map_data():
    """Each island: its harbour, then its levels in the order of the game's level list, joined
    in a chain from the harbour; a level's star amount is the number of stars it holds."""
    entries = []  # (id, type, island, level file, (x, y), stars)
    connections = []
    for island in sorted(content.HARBOURS):
        harbour = len(entries)
        entries.append((harbour, 1, island, "", content.HARBOURS[island], 0))
        previous = harbour
        for level_island, name, _, place in content.LEVELS:
            if level_island != island:
                continue
            ident = len(entries)
            path = os.path.join(ROOT, content.level_file(name))
            with open(path) as f:
                stars = f.read().count("<Collectable ")
            entries.append((ident, 0, island, content.level_file(name), place, stars))
            connections.append((previous, ident))
            previous = ident
    text = "<MapData>\n"
    for ident, kind, island, level, (x, y), stars in entries:
        text += ('    <LevelEntry id="%d" type="%d" island_id="%d">\n'
                 '        <LevelFilename>%s</LevelFilename>\n'
                 '        <GfxPosition x="%d" y="%d"/>\n'
                 '        <StarAmount>%d</StarAmount>\n'
                 '    </LevelEntry>\n' % (ident, kind, island, level, x, y, stars))
    for a, b in connections:
        text += '    <Connection id_first="%d" id_second="%d"/>\n' % (a, b)
    return text + "</MapData>\n"


# The map pen's colours as painted: the game pen's red, blue and green crayons, then black.
PEN_COLOURS = [(223, 68, 55), (23, 107, 221), (26, 162, 102), (20, 20, 20)]


def map_colors():
    """The pen paints a colour scheme entry with red and blue exchanged, as drawings are
    painted: each colour is stored in the byte order blue, green, red."""
    text = "<ColorScheme>\n    <CurrentColor>0</CurrentColor>\n"
    for r, g, b in PEN_COLOURS:
        text += '    <Color r="%d" g="%d" b="%d" a="255"/>\n' % (b, g, r)
    return text + "</ColorScheme>\n"


def camera(low, high):
    return ("<MouseMoveCamera>\n"
            '    <WindowSize x="800" y="480"/>\n'
            '    <MoveBuffer x="40" y="30"/>\n'
            '    <MaxSpeed x="3" y="3"/>\n'
            '    <Acceleration x="0.3" y="0.3"/>\n'
            '    <CameraRectLow x="%d" y="%d"/>\n'
            '    <CameraRectHigh x="%d" y="%d"/>\n'
            "    <CameraScale>1</CameraScale>\n"
            "</MouseMoveCamera>\n" % (low + high))


def level(ball_x, star, ground_colour):
    """A small level of our own: a floor, the ball at the left and one star to the right; a
    drawn box pushed or dropped brings the ball there. World units are design pixels / 32."""
    floor_y = 22.4
    return ('<Level version="1.7.0">\n'
            "  <Events />\n"
            "  <Collectables>\n"
            '    <Collectable gfx_file="data/gfx/collectable.xml">\n'
            '      <Position x="%.4f" y="%.4f" />\n'
            "      <Radius>1</Radius>\n"
            "    </Collectable>\n"
            "  </Collectables>\n"
            "  <WallPins />\n  <ForceObjects />\n  <UserPins />\n"
            "  <World>\n    <Bodies>\n"
            '      <Body linearDamping="0" angularDamping="0">\n'
            '        <Position x="16" y="%.4f" />\n'
            "        <Rotation>0</Rotation>\n"
            "        <Shapes>\n"
            '          <Shape shape_type="2">\n'
            '            <LocalPosition x="0" y="0" />\n            <LocalRotation>0</LocalRotation>\n'
            "            <Friction>0.3</Friction>\n            <Restitution>0.2</Restitution>\n"
            "            <Density>0</Density>\n"
            "            <Vertices>\n"
            '              <Vertex x="-16" y="-0.8" />\n              <Vertex x="16" y="-0.8" />\n'
            '              <Vertex x="16" y="0.8" />\n              <Vertex x="-16" y="0.8" />\n'
            "            </Vertices>\n"
            "          </Shape>\n"
            "        </Shapes>\n"
            '        <Gfx type="drawing_collection">\n'
            "          <GameSpecificData />\n          <InitialRotation>0</InitialRotation>\n"
            '          <CenterPoint x="0.5" y="0.5" />\n'
            + drawing_group([(ground_colour, [(x, 480 - 28) for x in range(0, 801, 20)])], erasable=False)
            .replace("<DrawingData>", "          <DrawingData>").replace("\n    ", "\n            ")
            .replace("</DrawingData>\n", "          </DrawingData>\n") +
            "        </Gfx>\n"
            "      </Body>\n"
            '      <Body linearDamping="0" angularDamping="0">\n'
            '        <Position x="%.4f" y="18" />\n'
            "        <Rotation>0</Rotation>\n"
            "        <Shapes>\n"
            '          <Shape shape_type="0">\n'
            '            <LocalPosition x="0" y="0" />\n            <LocalRotation>0</LocalRotation>\n'
            "            <Friction>0.3</Friction>\n            <Restitution>0.3</Restitution>\n"
            "            <Density>1</Density>\n            <Radius>0.96</Radius>\n"
            "          </Shape>\n"
            "        </Shapes>\n"
            '        <Gfx type="drawing_collection" reset_phys_pos="1">\n'
            "          <GameSpecificData>da_ball</GameSpecificData>\n"
            "          <InitialRotation>0</InitialRotation>\n"
            '          <CenterPoint x="0.5" y="0.5" />\n'
            "        </Gfx>\n"
            "      </Body>\n"
            "    </Bodies>\n  </World>\n"
            "</Level>\n") % (star[0], star[1], floor_y, ball_x)


def write_png(folder, name, canvas):
    path = os.path.join(ROOT, folder, name)
    pixels = canvas.to_bytes(4, key=raster.MAGENTA)
    pngfile.write_png(path, canvas.width, canvas.height, pixels, 4)
    if pngfile.read_png(path) != (canvas.width, canvas.height, 4, pixels):
        sys.exit("self-check failed: %s does not read back" % name)
    print("%s/%s: %d x %d" % (folder, name, canvas.width, canvas.height))


def write_text(folder, name, text):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name), "w", newline="\n") as f:
        f.write(text)
    print("%s/%s" % (folder, name))


def main():
    looks = {
        "map_select_empty": (("#8fd16a", "#3f9a2f", "#1f5a17"), tick),
        "map_select_filled": (("#ffb347", "#de6f17", "#6b3208"), ring),
        "map_select_unreachable": (("#d0d0d0", "#9a9a9a", "#5a5a5a"), bar),
        "map_select_seastuff": (("#6fb7f0", "#2464a8", "#0f3560"), anchor),
    }
    for name, (face, sign) in looks.items():
        write_png(UI, name + ".png", button_sheet(face, sign))
        write_text(UI, name + ".xml", button_description(name + ".png", 50))
    write_png(UI, "skribo_map_background.png", background())
    write_text(UI, "skribo_map_background.xml", plain("skribo_map_background.png", (800, 480), depth=300))
    write_png(UI, "map_ball.png", ball())
    write_text(UI, "map_ball.xml", plain("map_ball.png", BALL, depth=40))
    write_png(UI, "map_ball_shadow.png", shadow())
    write_text(UI, "map_ball_shadow.xml", plain("map_ball_shadow.png", BALL, depth=45))
    write_png(UI, "map_star_lock.png", lock())
    write_text(UI, "map_star_lock.xml", plain("map_star_lock.png", (LOCK, LOCK)))
    island_data = "<IslandData>\n"
    for index, place, size, stars in ISLANDS:
        write_png(UI, "map_island0%d.png" % index, island_picture(size, index))
        write_text(UI, "map_island0%d.xml" % index, island_description(index, place, size))
        island_data += ('    <IslandEntry island_id="%d" star_amount="%d">\n'
                        "        <ImageFile>%s/map_island0%d.xml</ImageFile>\n"
                        '        <GfxPosition x="%d" y="%d"/>\n'
                        '        <LockPosition x="%d" y="%d"/>\n'
                        "    </IslandEntry>\n" % (index, stars, UI, index, place[0], place[1],
                                                  (size[0] - LOCK) // 2, (size[1] - LOCK) // 2))
    write_text(MAP, "island_data.xml", island_data + "</IslandData>\n")
    write_text(MAP, "map_data.xml", map_data())
    write_text(MAP, "map_colors.xml", map_colors())
    write_text(MAP, "islands_and_cameras.xml", "<IslandsAndCameras>\n"
               '    <IslandCameraData island_id="0" camera_filename="data/map/camera_sea.xml"/>\n'
               '    <IslandCameraData island_id="1" camera_filename="data/map/camera_island01.xml"/>\n'
               '    <IslandCameraData island_id="2" camera_filename="data/map/camera_island02.xml"/>\n'
               '    <IslandCameraData island_id="3" camera_filename="data/map/camera_island03.xml"/>\n'
               "</IslandsAndCameras>\n")
    # The view may scroll a little about the screen's centre, so each island stays in view.
    write_text(MAP, "camera_sea.xml", camera((512, 384), (512, 384)))
    write_text(MAP, "camera_island01.xml", camera((482, 364), (542, 404)))
    write_text(MAP, "camera_island02.xml", camera((482, 364), (542, 404)))
    write_text(MAP, "camera_island03.xml", camera((482, 364), (542, 404)))
    write_text(MAP, "island01_drawing.xml", island01_drawing())
    write_text(MAP, "sea_drawing.xml", sea_drawing())
    write_text(LEVELS, "island2_drop.xml", level(6.0, (24.0, 12.0), (160, 120, 90)))


if __name__ == "__main__":
    main()
