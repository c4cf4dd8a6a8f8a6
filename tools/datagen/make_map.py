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
- map_star_lock.xml/.png: a padlock with a star, drawn over a locked island of the sea view,
  and map_star_lock_<N>.xml/.png for each island's star amount N: the padlock whose plate
  says how many stars open it (the map shows it when it is there).
- map_island01.xml/.png to map_island03.xml/.png: the islands of the sea view, each its
  island view's whole land in miniature (one scale across and down, a clear margin all round)
  with a sign of its details; each description carries the picture's place on the screen.
Under data/map/:
- map_data.xml: three islands, each a harbour and a chain of the levels make_content_levels.py
  puts on it, from "data/levels/tutorial_draw_a_box.xml" on; island_data.xml locks island 2
  and 3 until the stars of the islands before them are collected.
- map_colors.xml (the pen's colours, the game pen's wax sticks and black), islands_and_cameras.xml
  with the camera files camera_sea.xml and camera_island01.xml to camera_island03.xml,
  island_data.xml, sea_drawing.xml and island01_drawing.xml to island03_drawing.xml: the
  erasable picture of each island on its view, drawn under its level buttons and paths: a
  beach in shallow water, land row by row, and the island's own details (island 1 a meadow
  with palms, flowers and a pond; island 2 a horseshoe of hills round a lagoon, with
  mountains, pines and rocks; island 3 a winding coast with lighthouses and rocks), kept off
  the buttons and paths. The tool checks that no island's path crosses itself, that no button
  hides under the star counter or the menu button, that each harbour puts the sea view's
  ball on its island's land, and that every island picture has a clear border.
Under data/levels/: island2_drop.xml, a small level of the tests in the game's view, and its
solution data/solutions/island2_drop.xml, a kick (the player's levels come from
make_content_levels.py, which this tool reads, so run that first).

The level lists ("level_list.xml") are not written here: the game's own update
(`Game::DevUpdateLevelMap()`) makes them from map_data.xml (see README).

Run from the repository root:  python3 tools/datagen/make_map.py
"""

import math
import os
import random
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
LOCK = 64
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


def lock(stars=None):
    """A padlock; with a number, its plate shows a star and the stars it needs."""
    s = LOCK
    c = raster.Canvas(s, s)
    c.fill_shape(lambda x, y: abs(math.hypot(x - s / 2.0, y - s * 0.34) - s * 0.2) < 3.5 and y < s * 0.42,
                 rgb("#3b3b3b"))
    c.fill_shape(raster.rounded_rect(s * 0.06, s * 0.36, s * 0.94, s * 0.97, 6), rgb("#2b2b2b"))
    c.fill_shape(raster.rounded_rect(s * 0.09, s * 0.39, s * 0.91, s * 0.94, 5), rgb("#d9a23a"))
    if stars is None:
        c.fill_shape(polygon(star_points(s / 2.0, s * 0.66, 11, 4.5)), rgb("#fff4c0"))
        return c
    c.fill_shape(polygon(star_points(s * 0.27, s * 0.66, 9, 3.7)), rgb("#fff4c0"))
    w, h, coverage = raster.render_trimmed(raster.SANS_BOLD, 22, str(stars))
    left, top = int(s * 0.66 - w / 2.0), int(s * 0.66 - h / 2.0)
    c.draw_coverage(coverage, w, left, top, rgb("#3a2606"))
    return c


def lock_file(stars):
    """The lock of an island that needs this many stars; the map shows it over the island."""
    return "map_star_lock_%d" % stars


# The sea view's islands: the beach reaches this far beyond the land (island view pixels), and a
# clear margin (picture pixels) runs round every picture.
BEACH_GROW = 6.0
PICTURE_PAD = 8


def land_box(shape):
    """The island view's box (x0, y0, x1, y1) that holds the whole land with its beach: the land
    may run past the screen's edges, where the island view cuts it but the sea view must not."""
    xs, ys = [], []
    for y in range(-240, 721, 4):
        for x in range(-400, 1201, 4):
            if shape.reach(x, y, grow=BEACH_GROW) > 0:
                xs.append(x)
                ys.append(y)
    return min(xs) - 4, min(ys) - 4, max(xs) + 4, max(ys) + 4


class MiniatureFrame:
    """Island view pixels to sea-view picture pixels: the land's box fitted into the picture
    inside its margin, at one scale across and down so the island keeps its shape."""

    def __init__(self, box, size):
        x0, y0, x1, y1 = box
        w, h = size
        self.x0, self.y0 = x0, y0
        self.scale = min((w - 2 * PICTURE_PAD) / (x1 - x0), (h - 2 * PICTURE_PAD) / (y1 - y0))
        self.left = (w - (x1 - x0) * self.scale) / 2
        self.top = (h - (y1 - y0) * self.scale) / 2

    def view(self, x, y):
        return self.x0 + (x - self.left) / self.scale, self.y0 + (y - self.top) / self.scale

    def picture(self, x, y):
        return self.left + (x - self.x0) * self.scale, self.top + (y - self.y0) * self.scale


def island_picture(size, island):
    """The island on the sea view: its view's land in miniature, beach and green, with a
    sign of its details (trees, hills or lighthouses), whole inside a clear margin."""
    w, h = size
    c = raster.Canvas(w, h)
    shape, _, _, _ = island_shape(island)
    frame = MiniatureFrame(land_box(shape), size)
    c.fill_shape(lambda x, y: shape.reach(*frame.view(x, y), grow=BEACH_GROW) > 0, rgb("#e9d8a6", 0.95), samples=2)
    c.fill_shape(lambda x, y: shape.reach(*frame.view(x, y), grow=-10.0) > 0,
                 lambda x, y: mix(rgb("#7cbf5a"), rgb("#3f8a3a"), y / h), samples=2)
    for spot in free_spots(shape, [], [], 3, seed=island * 5, inland=40.0):
        tx, ty = frame.picture(*spot)
        if island == 3:
            c.fill_shape(raster.rounded_rect(tx - 4, ty - 18, tx + 4, ty + 6, 2), rgb("#c84636"))
            c.fill_shape(raster.rounded_rect(tx - 4, ty - 8, tx + 4, ty - 4, 1), rgb("#ffffff"))
        else:
            top = "#7a6e50" if island == 2 else "#2d6a2d"
            c.fill_shape(polygon([(tx, ty - 22), (tx - 14, ty + 6), (tx + 14, ty + 6)]), rgb(top))
            if island == 2:
                c.fill_shape(polygon([(tx, ty - 22), (tx - 5, ty - 14), (tx + 5, ty - 14)]), rgb("#ffffff"))
    check_clear_border(c, "map_island0%d.png" % island)
    return c


def check_clear_border(canvas, name):
    """The picture's outermost rows and columns show nothing: the island is drawn whole."""
    w, h = canvas.width, canvas.height
    border = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    if any(canvas.px[y * w + x][3] > 0 for x, y in border):
        sys.exit("self-check failed: %s runs off its canvas" % name)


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
                                       "".join("%.1f,%.1f;" % (design_x(x), design_y(y)) for x, y in points)))
    return text + "</DrawingData>\n"


def island_places(island):
    """The map places of an island's harbour and levels, in the map data's order."""
    return [content.HARBOURS[island]] + [place for level_island, _, _, place in content.LEVELS
                                          if level_island == island]


def screen_place(places, p):
    """Where the island view shows a map place: the islands' bounding box, widened by 100 in
    x and 50 in y, fills the 800 x 480 screen (integer arithmetic, as the map computes it)."""
    low_x, low_y = min(x for x, _ in places), min(y for _, y in places)
    high_x, high_y = max(x for x, _ in places), max(y for _, y in places)
    return ((p[0] - low_x + 100) * 800 // (high_x - low_x + 200),
            (p[1] - low_y + 50) * 480 // (high_y - low_y + 100))


def sea_place(p):
    """Where the sea view shows the ball on a harbour's map place."""
    return (p[0] + 2000) * 800 // 5000, (p[1] + 1500) * 480 // 3750


def segments_cross(a, b, c, d):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return (side(a, b, c) * side(a, b, d) < 0) and (side(c, d, a) * side(c, d, b) < 0)


# The island view's star counter (top left) and menu button (top right), screen pixels; a
# button stays clear of them by its radius and the camera's scroll.
HUD = [(0, 0, 176, 48), (728, 0, 800, 60)]
HUD_KEEP_OFF = 24 + 30


def check_layout():
    """Each island's chain of levels must not cross itself, and its harbour must put the
    sea view's ball on the island's land in its picture."""
    for island, place, size, _ in ISLANDS:
        places = island_places(island)
        path = [screen_place(places, p) for p in places]
        for i in range(len(path) - 1):
            for j in range(i + 2, len(path) - 1):
                if segments_cross(path[i], path[i + 1], path[j], path[j + 1]):
                    sys.exit("self-check failed: island %d's path crosses itself" % island)
        for x, y in path:
            for left, top, right, bottom in HUD:
                if left - HUD_KEEP_OFF < x < right + HUD_KEEP_OFF and top - HUD_KEEP_OFF < y < bottom + HUD_KEEP_OFF:
                    sys.exit("self-check failed: a button of island %d stands under the star counter or the menu"
                             % island)
        x, y = sea_place(content.HARBOURS[island])
        shape = island_shape(island)[0]
        frame = MiniatureFrame(land_box(shape), size)
        if shape.reach(*frame.view(x - place[0], y - place[1]), grow=BEACH_GROW) <= 0:
            sys.exit("self-check failed: island %d's harbour puts the sea view's ball off its land" % island)


def convex_hull(points):
    points = sorted(set(points))

    def half(seq):
        out = []
        for p in seq:
            while len(out) >= 2 and ((out[-1][0] - out[-2][0]) * (p[1] - out[-2][1]) -
                                     (out[-1][1] - out[-2][1]) * (p[0] - out[-2][0])) <= 0:
                out.pop()
            out.append(p)
        return out
    lower, upper = half(points), half(reversed(points))
    return lower[:-1] + upper[:-1]


def segment_distance(p, a, b):
    vx, vy = b[0] - a[0], b[1] - a[1]
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * vx + (p[1] - a[1]) * vy) / length2))
    return math.hypot(a[0] + t * vx - p[0], a[1] + t * vy - p[1])


class IslandShape:
    """The island's land on its view, with a wavy beach: the hull of its buttons widened, or
    (a coast) a band along its path."""

    def __init__(self, buttons, seed, margin=46.0, band=False):
        self.hull = convex_hull(buttons)
        self.path = list(zip(buttons, buttons[1:]))
        self.seed, self.margin, self.band = seed, margin, band
        self.cx = sum(x for x, _ in buttons) / len(buttons)
        self.cy = sum(y for _, y in buttons) / len(buttons)

    def reach(self, x, y, grow=0.0):
        """How far (x, y) lies inside the land; negative in the sea."""
        if self.band:
            # A coast's shore waves with the place, not with the angle about the buttons' middle:
            # that middle may lie in a bay, where the angle turns fast and would tear the shore
            # into spikes.
            shore = (self.margin + grow + 8 * math.sin(x / 37.0 + self.seed) + 5 * math.sin(y / 23.0)
                     + 7 * math.sin((x + y) / 61.0 + 2 * self.seed) + 3 * math.sin((x - y) / 19.0 + self.seed))
            return shore - min(segment_distance((x, y), a, b) for a, b in self.path)
        angle = math.atan2(y - self.cy, x - self.cx)
        shore = (self.margin + grow + 10 * math.sin(3 * angle + self.seed) + 6 * math.sin(8 * angle + 2 * self.seed)
                 + 3 * math.sin(17 * angle + self.seed))
        inside = True
        edge = 1e9
        for a, b in zip(self.hull, self.hull[1:] + self.hull[:1]):
            if (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0:
                inside = False
            edge = min(edge, segment_distance((x, y), a, b))
        return shore + edge if inside else shore - edge

    def rows(self, step, grow=0.0, spacing=18):
        """Horizontal strokes that fill the land, row by row; each a list of points."""
        strokes = []
        for row, y in enumerate(range(2, 480, step)):
            run = []
            for x in range(-4, 806, 4):
                if self.reach(x, y, grow) > 0:
                    run.append(x)
                elif run:
                    strokes.append(self._row_points(run, y, row, spacing))
                    run = []
            if run:
                strokes.append(self._row_points(run, y, row, spacing))
        return [s for s in strokes if len(s) > 1]

    @staticmethod
    def _row_points(run, y, row, spacing):
        x0, x1 = run[0] + 3, run[-1] - 3
        count = max(1, int((x1 - x0) / spacing))
        return [(x0 + (x1 - x0) * k / count, y + 1.2 * math.sin((x0 + (x1 - x0) * k / count) / 23.0 + row))
                for k in range(count + 1)]


def free_spots(shape, buttons, lines, count, seed, inland=30.0, keep_off=50.0):
    """Places on the land away from the buttons and the paths, for the island's details."""
    rng = random.Random(seed)
    spots = []
    for _ in range(4000):
        if len(spots) == count:
            break
        p = (rng.uniform(20, 780), rng.uniform(20, 460))
        if shape.reach(*p) < inland:
            continue
        if any(math.hypot(p[0] - b[0], p[1] - b[1]) < keep_off for b in buttons):
            continue
        if any(segment_distance(p, a, b) < 26 for a, b in lines):
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 70 for q in spots):
            continue
        spots.append(p)
    return spots


def palm(x, y):
    trunk = [(x + 4 * math.sin(t / 6.0), y - t) for t in range(0, 43, 6)]
    top = trunk[-1]
    leaves = [[(top[0] + r * math.cos(a), top[1] + r * math.sin(a) + 0.014 * r * r) for r in range(0, 29, 5)]
              for a in (-2.7, -2.0, -1.2, -0.4)]
    return [((130, 90, 50), trunk)] + [((60, 140, 60), leaf) for leaf in leaves]


def flowers(x, y):
    out = [((120, 160, 80), [(x - 14 + 7 * k, y + (2 if k % 2 else -2)) for k in range(5)])]
    for k, colour in enumerate([(230, 90, 120), (250, 210, 60), (240, 240, 240)]):
        cx, cy = x - 10 + 10 * k, y - 6
        out.append((colour, [(cx + 3 * math.cos(a * math.pi / 3), cy + 3 * math.sin(a * math.pi / 3))
                             for a in range(7)]))
    return out


def pond(x, y):
    return [((110, 170, 210), [(x + 24 * math.cos(a * math.pi / 8), y + 11 * math.sin(a * math.pi / 8))
                               for a in range(17)]),
            ((150, 200, 230), [(x - 12 + 6 * k, y + (1 if k % 2 else -1)) for k in range(5)])]


def hill(x, y):
    out = [((120, 110, 80), [(x - 44 + 4 * k, y - 36 * math.sin(k * math.pi / 22)) for k in range(23)])]
    out.append(((245, 245, 250), [(x - 11, y - 28), (x - 4, y - 33), (x, y - 36), (x + 5, y - 33), (x + 12, y - 28)]))
    return out


def pine(x, y):
    return [((110, 80, 50), [(x, y), (x, y - 10)]),
            ((50, 110, 70), [(x - 10, y - 8), (x, y - 30), (x + 10, y - 8), (x - 10, y - 8)]),
            ((50, 110, 70), [(x - 7, y - 16), (x, y - 34), (x + 7, y - 16)])]


def rock(x, y):
    return [((125, 120, 115), [(x - 10, y), (x - 8, y - 7), (x - 1, y - 10), (x + 7, y - 7), (x + 10, y),
                               (x - 10, y)])]


def lighthouse(x, y):
    out = [((200, 70, 60), [(x - 8, y), (x - 5, y - 40), (x + 5, y - 40), (x + 8, y), (x - 8, y)])]
    for k in range(1, 4):
        out.append(((245, 245, 245), [(x - 7 + k * 0.75, y - 10 * k), (x + 7 - k * 0.75, y - 10 * k)]))
    out.append(((250, 210, 60), [(x - 5, y - 44), (x + 5, y - 44), (x + 5, y - 50), (x - 5, y - 50), (x - 5, y - 44)]))
    return out


def boat(x, y):
    return [((150, 100, 60), [(x - 16, y - 6), (x - 10, y), (x + 10, y), (x + 16, y - 6), (x - 16, y - 6)]),
            ((240, 240, 240), [(x, y - 8), (x, y - 30), (x + 12, y - 10), (x, y - 10)])]


# Each island: its beach and land colours and the details it is drawn with.
ISLAND_LOOKS = {
    1: {"sand": [(214, 190, 120), (222, 200, 135)], "land": (176, 190, 110), "details": [palm, flowers, pond, palm,
                                                                                          flowers, palm]},
    2: {"sand": [(200, 180, 125), (190, 172, 118)], "land": (160, 165, 105), "band": True, "margin": 84.0,
        "details": [hill, pine, hill, rock, pine, hill, pine, rock, pine]},
    3: {"sand": [(232, 218, 175), (224, 208, 160)], "land": (200, 190, 150), "band": True, "margin": 62.0,
        "details": [lighthouse, rock, rock, lighthouse, rock, rock]},
}


def island_shape(island):
    """The island's land on its view, its buttons, its paths and its look."""
    places = island_places(island)
    buttons = [screen_place(places, p) for p in places]
    lines = list(zip(buttons, buttons[1:]))
    look = ISLAND_LOOKS[island]
    shape = IslandShape(buttons, seed=island * 1.9, margin=look.get("margin", 46.0), band=look.get("band", False))
    return shape, buttons, lines, look


def island_drawing(island):
    """The erasable picture of an island on its view: shallow water round a beach, inner land
    row by row, and the island's own details away from its buttons and paths."""
    shape, buttons, lines, look = island_shape(island)
    strokes = [((168, 208, 222), points) for points in shape.rows(6, grow=14.0)]
    strokes += [(look["sand"][k % 2], points) for k, points in enumerate(shape.rows(6))]
    strokes += [(look["land"], points) for points in shape.rows(12, grow=-34.0, spacing=24)]
    for spot, detail in zip(free_spots(shape, buttons, lines, len(look["details"]), seed=island * 7),
                            look["details"]):
        strokes += detail(*spot)
    return drawing_group(strokes)


def sea_drawing():
    strokes = []
    # Foam lines in the open sea, clear of the islands' pictures.
    for row, (y, x0, x1) in enumerate(((60, 40, 760), (452, 520, 780), (452, 20, 230))):
        points = [(x, y + 8 * math.sin(x / 30.0 + row)) for x in range(x0, x1 + 1, 10)]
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


# The map pen's colours as painted: the game pen's red, blue and green wax sticks, then black.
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


# island2_drop, the tests' small level, in world units in the frame the game's camera shows (see
# make_content_levels.py: x from -12.5 to 12.5, y from -11.4 to 3.6, y down): the floor's top at
# y 2.5 as in the game's own levels, the ball resting on it at the left, its star on the floor to
# the right; a kick rolls the ball there (main writes that solution).
DROP_BALL = (-8.0, 1.9)
DROP_STAR = (-3.5, 1.5)
DROP_FLOOR = (0.0, 3.0, 12.6, 0.5)  # centre x, y, half width, half height


def level(ball, star, ground_colour):
    """A small level of our own: a floor, the ball at the left and one star to the right. Points
    in world units, written in the design space (x / 0.781, y and the ball's radius / 0.625);
    the pictures of the floor (its outline) and of the ball (its rim in the ball's red) in world
    pixels (32 a unit), each centred on its body as the game shows it."""
    fx, fy, fw, fh = DROP_FLOOR
    outline = [((fx + x) * 32.0, (fy + y) * 32.0) for x, y in ((-fw, -fh), (fw, -fh), (fw, fh), (-fw, fh), (-fw, -fh))]
    ring = [((ball[0] + x) * 32.0, (ball[1] + y) * 32.0) for x, y in content.ml.circle_points(0.0, 0.0, 0.6)]
    values = ((design_x(star[0]), design_y(star[1]), design_x(fx), design_y(fy)) + (design_x(fw), design_y(fh)) * 4
              + (design_x(ball[0]), design_y(ball[1])))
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
            '        <Position x="%.4f" y="%.4f" />\n'
            "        <Rotation>0</Rotation>\n"
            "        <Shapes>\n"
            '          <Shape shape_type="2">\n'
            '            <LocalPosition x="0" y="0" />\n            <LocalRotation>0</LocalRotation>\n'
            "            <Friction>0.3</Friction>\n            <Restitution>0.2</Restitution>\n"
            "            <Density>0</Density>\n"
            "            <Vertices>\n"
            '              <Vertex x="-%.4f" y="-%.4f" />\n              <Vertex x="%.4f" y="-%.4f" />\n'
            '              <Vertex x="%.4f" y="%.4f" />\n              <Vertex x="-%.4f" y="%.4f" />\n'
            "            </Vertices>\n"
            "          </Shape>\n"
            "        </Shapes>\n"
            '        <Gfx type="drawing_collection">\n'
            "          <GameSpecificData />\n          <InitialRotation>0</InitialRotation>\n"
            '          <CenterPoint x="0.5" y="0.5" />\n'
            + drawing_group([(ground_colour, outline)], erasable=False)
            .replace("<DrawingData>", "          <DrawingData>").replace("\n    ", "\n            ")
            .replace("</DrawingData>\n", "          </DrawingData>\n") +
            "        </Gfx>\n"
            "      </Body>\n"
            '      <Body linearDamping="0" angularDamping="0">\n'
            '        <Position x="%.4f" y="%.4f" />\n'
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
            + drawing_group([(content.RED, ring)], erasable=False)
            .replace("<DrawingData>", "          <DrawingData>").replace("\n    ", "\n            ")
            .replace("</DrawingData>\n", "          </DrawingData>\n") +
            "        </Gfx>\n"
            "      </Body>\n"
            "    </Bodies>\n  </World>\n"
            "</Level>\n") % values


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
    for stars in sorted({stars for _, _, _, stars in ISLANDS if stars > 0}):
        write_png(UI, lock_file(stars) + ".png", lock(stars))
        write_text(UI, lock_file(stars) + ".xml", plain(lock_file(stars) + ".png", (LOCK, LOCK)))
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
    check_layout()
    for index, _, _, _ in ISLANDS:
        write_text(MAP, "island0%d_drawing.xml" % index, island_drawing(index))
    write_text(MAP, "sea_drawing.xml", sea_drawing())
    write_text(LEVELS, "island2_drop.xml", level(DROP_BALL, DROP_STAR, (160, 120, 90)))
    write_text("data/solutions", "island2_drop.xml",
               content.pretty(content.solution(content.level_file("island2_drop"), [("kick", 30, DROP_BALL)])))


if __name__ == "__main__":
    main()
