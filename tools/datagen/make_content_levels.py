#!/usr/bin/env python3
"""Generates the game's own levels, their solutions and the shipped level list.

- data/levels/<name>.xml: the player's levels (version 1.7.0), three islands of eight, easy to
  hard. Island 1 teaches the pen: a box, a line, a kick, erasing, then small puzzles of those.
  Island 2 adds wall pins (see-saws, gates on hinges) and ropes (hung by the level, cut by
  erasing, or drawn by the player between two pins). Island 3 adds rockets (a wall pin on a
  force arrow), cannons (a body that fires an explosion when hit) and scripted events (a
  level script run by a collision or a drawing). Each level has a ball, at least one star and
  a scene drawn with our brush, and rests until the player acts. The teaching levels start
  their tutorial, "data/tutorials/<level name>.xml", from the start-up event.
- data/solutions/<name>.xml: a solution of each level in the recording format (root
  `Playback`: the level, then one `PlaybackData` per action; strokes as `MousePath` thinned the
  way the drawing tool thins a stroke, kicks and erasing as clicks on screen pixels; times in
  update passes from the level's load).
- data/level_list.xml: the shipped list, the levels in island order.
- data/solutions/level_01_shapes.xml to level_05_legacy11.xml: the solutions of the sample
  levels that make_levels.py writes (not in the list).
- ISLANDS (imported by make_map.py): the levels of each island with their place on the map.

The frame: the game's camera shows world (0, 0) at screen pixel (399.872, 365), 32 pixels a
world unit, y downwards; the screen shows world x from -12.5 to 12.5 and y from -11.4 to 3.6.
Levels are planned in world units in that frame and written through make_levels' helpers.

Run from the repository root:  python3 tools/datagen/make_content_levels.py
"""

import math
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402

ROOT = ml.ROOT
ORIGIN = (399.872, 365.0)
PPU = 32.0
BALL_RADIUS = 0.75
# The drawing tool's stroke thinning (the gameplay options' defaults).
HIGH_PLOT, HIGH_CHANGE, LOW_PLOT, LOW_CHANGE = 3.0, 0.15, 9.0, 4.5


def to_screen(x, y):
    return ORIGIN[0] + x * PPU, ORIGIN[1] + y * PPU


# --- Level pieces ------------------------------------------------------------------------

# The looks. Static ground and stone never move; what the player may erase is always wood
# (brown, with its grain drawn in) and nothing else is; parts that move but stay (planks on
# pins, carts, the plank on ropes) are iron. Colours as painted.
GROUND = (96, 72, 48)
STONE = (110, 110, 120)
WOOD = (165, 105, 45)
IRON = (60, 90, 130)
CANNON = (40, 40, 44)
TRIGGER = (150, 70, 170)
GATE = (90, 90, 160)
RED = ml.BALL_RED


def ball(x, y):
    r = BALL_RADIUS
    return ml.body("ball", x, y, [ml.shape(0, radius=r, restitution=0.2, friction=0.4, density=0.3)],
                   ml.circle_points(0, 0, r)[:-1], RED, tag="da_ball", reset=True)


def wood_grain(hw, hh):
    """Grain lines along the long side of a wooden block, inside its outline (local units)."""
    lines = []
    long_x = hw >= hh
    half_long, half_short = (hw, hh) if long_x else (hh, hw)
    count = 1 if half_short < 0.25 else 2
    for k in range(count):
        across = half_short * (-0.35 + 0.7 * k) if count == 2 else 0.0
        start, end = -half_long * 0.8, half_long * (0.55 if k == 0 else 0.8)
        wobble = min(0.06, half_short * 0.25)
        points = [(start + (end - start) * t / 6.0, across + (wobble if t % 2 else -wobble) * (1 if k == 0 else -1))
                  for t in range(7)]
        lines.append(points if long_x else [(b, a) for a, b in points])
    return lines


def block(x, y, hw, hh, colour=GROUND, tag="", listener="", angle=0.0, dynamic=False, density=1.0,
          friction=0.5, name="block"):
    # The player may erase only moving bodies: a removeable block is a dynamic one, drawn in wood.
    erasable = "removeable" in tag
    dynamic = dynamic or erasable
    if erasable:
        colour = WOOD
    elif colour == WOOD:
        sys.exit("self-check failed: %s looks like wood but cannot be erased" % name)
    return ml.body(name, x, y, [ml.shape(2, density=density if dynamic else 0.0, friction=friction,
                                         vertices=ml.box_vertices(hw, hh))],
                   ml.box_vertices(hw, hh), colour, angle=angle, tag=tag, listener=listener,
                   details=wood_grain(hw, hh) if erasable else ())


def floor(left=-12.6, right=12.6, top=2.5):
    return block((left + right) / 2, top + 0.5, (right - left) / 2, 0.5)


def hook(x, y):
    """A small stone a user pin holds on to: pins take the body under them."""
    return block(x, y, 0.3, 0.3, STONE, name="hook")


def rope_body(points, tag="removeable_da_rope_1"):
    for index, (x, y) in enumerate(points):
        ml.checks.append(("rope point %d" % index, x, y))
    return ('<RopeBody game_specific="%s"><Color r="90" g="60" b="30" a="255" _hex="1E3C5AFF"/>'
            '<RopeData><Vertices>%s</Vertices></RopeData></RopeBody>' % (tag, ml.point_text(points)))


def cannon_listener(relative, radius, force, delay):
    return ('<CollisionListener type="cannon"><RelativePosition x="%s" y="%s"/>'
            '<ExplosionRadius>%s</ExplosionRadius><ExplosionForce>%s</ExplosionForce>'
            '<ExplosionTime>%d</ExplosionTime></CollisionListener>'
            % (ml.num(relative[0]), ml.num(relative[1]), ml.num(radius), ml.num(force), delay))


def scripted_listener(script):
    return ('<CollisionListener type="scripted"><OnCollision limit_type="0" min_impact="0" max_impact="0" '
            'time_out="3000"><ExecuteScript>%s</ExecuteScript></OnCollision></CollisionListener>' % script)


def scene(seed, sky=True, hints=()):
    """The background drawn with our brush, in screen pixels: hills, a sun, clouds, grass. The
    hills are pale, so nothing of the background passes for ground the ball could roll on."""
    strokes = []
    phase = seed * 1.7
    hill = [(x, 400 - 38 * math.sin(x / 130.0 + phase) - 18 * math.sin(x / 47.0 + 2 * phase))
            for x in range(0, 801, 16)]
    strokes.append(((178, 208, 158), hill))
    hill2 = [(x, 420 - 22 * math.sin(x / 90.0 + 3 * phase)) for x in range(0, 801, 16)]
    strokes.append(((192, 218, 176), hill2))
    if sky:
        sx, sy = 80 + (seed * 137) % 640, 60 + (seed * 29) % 40
        strokes.append(((240, 200, 60), [(sx + 24 * math.cos(a / 8.0 * math.pi), sy + 24 * math.sin(a / 8.0 * math.pi))
                                         for a in range(17)]))
        for k in range(2):
            cx = (seed * 211 + k * 330) % 700 + 50
            cy = 40 + 30 * k
            strokes.append(((200, 210, 230), [(cx + 14 * i, cy - 8 * abs(math.sin(i * 1.2))) for i in range(6)]))
    for k in range(6):
        gx = 40 + ((seed * 97 + k * 131) % 720)
        strokes.append(((70, 130, 60), [(gx, 472), (gx + 4, 458), (gx + 8, 472), (gx + 12, 460), (gx + 16, 472)]))
    return ml.background(strokes + list(hints), [])


def tutorial(name, more=()):
    """The level's events: its tutorial, "data/tutorials/<name>.xml", from the start, and more."""
    return ml.events([("event_startup", 'Game::TutorialStart( "data/tutorials/%s.xml" )' % name)] + list(more))


def dynamite(x, y):
    """A hint drawn into the background: three sticks of dynamite standing at the world point
    (x, y) (their feet), a fuse curling up from them with its spark."""
    sx, sy = to_screen(x, y)
    strokes = []
    for k in range(3):
        left = sx - 13 + 9 * k
        strokes.append(((200, 50, 40), [(left, sy), (left, sy - 30), (left + 7, sy - 30), (left + 7, sy), (left, sy)]))
    fuse = [(sx + 0.5 + 10 * math.sin(t / 3.0), sy - 30 - 3 * t) for t in range(8)]
    strokes.append(((70, 60, 50), fuse))
    tip = fuse[-1]
    strokes.append(((245, 180, 40), [(tip[0] + 6 * math.cos(a * math.pi / 3), tip[1] + 6 * math.sin(a * math.pi / 3))
                                     for a in range(7)]))
    return strokes


def level(events, stars, bodies, wall_pins=(), forces=(), user_pins=(), ropes=(), seed=1, hints=()):
    return ml.level("1.7.0", [
        events if events else "<Events></Events>",
        scene(seed, hints=hints),
        "<Collectables>%s</Collectables>" % "".join(ml.star(x, y) for x, y in stars),
        "<WallPins>%s</WallPins>" % "".join(ml.wall_pin(x, y, sprite) for x, y, sprite in wall_pins),
        "<ForceObjects>%s</ForceObjects>" % "".join(
            '<ForceObject><ForcePosition x="%s" y="%s"/><ForceDirection x="%s" y="%s"/></ForceObject>'
            % (ml.num(px), ml.num(py), ml.num(fx), ml.num(fy)) for px, py, fx, fy in forces),
        "<UserPins>%s</UserPins>" % "".join(ml.user_pin(x, y) for x, y in user_pins),
        "<World><Bodies>%s</Bodies></World>" % "".join(bodies),
        "<Ropes>%s</Ropes>" % "".join(ropes),
    ])


# --- Solutions -----------------------------------------------------------------------------

class Stroke:
    """The drawing tool's mouse path, built point by point as the tool builds it."""

    def __init__(self):
        self.path, self.simple, self.raw = [], [], []
        self.left = (1e9, 0.0)
        self.right = (-1e9, 0.0)
        self.top = (0.0, 1e9)
        self.bottom = (0.0, -1e9)
        self.low = [1e9, 1e9]
        self.high = [-1e9, -1e9]

    @staticmethod
    def _segment_distance2(a, b, p):
        # Squared distance from p to the segment a-b.
        vx, vy = b[0] - a[0], b[1] - a[1]
        wx, wy = p[0] - a[0], p[1] - a[1]
        length2 = vx * vx + vy * vy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / length2))
        dx, dy = a[0] + t * vx - p[0], a[1] + t * vy - p[1]
        return dx * dx + dy * dy

    @classmethod
    def _thin(cls, points, p, plot, change, shrink):
        if len(points) < 2:
            points.append(p)
            return
        last, before = points[-1], points[-2]
        step = (last[0] - p[0]) ** 2 + (last[1] - p[1]) ** 2
        if step <= plot:
            return
        tolerance = change
        if shrink:
            k = plot * 90.0 / step
            if k < 1.0:
                tolerance = (k + 9.0) * 0.1 * change
        if cls._segment_distance2(before, p, last) <= tolerance:
            points[-1] = p
        else:
            points.append(p)

    def add(self, p):
        self.raw.append((int(p[0]), int(p[1])))
        if p[0] >= self.right[0]:
            self.right = p
        if p[0] < self.left[0]:
            self.left = p
        if p[1] >= self.bottom[1]:
            self.bottom = p
        if p[1] < self.top[1]:
            self.top = p
        self.low = [min(self.low[0], p[0]), min(self.low[1], p[1])]
        self.high = [max(self.high[0], p[0]), max(self.high[1], p[1])]
        self._thin(self.path, p, HIGH_PLOT, HIGH_CHANGE, False)
        self._thin(self.simple, p, LOW_PLOT, LOW_CHANGE, True)

    def xml(self):
        def v(tag, p):
            return '<%s x="%s" y="%s"/>' % (tag, ml.num(p[0]), ml.num(p[1]))

        def plist(tag, points):
            return "<%s><PData>%s</PData></%s>" % (tag, "".join("%s,%s;" % (ml.num(x), ml.num(y)) for x, y in points),
                                                   tag)
        return ("<MousePath>" + v("RectMin", self.low) + v("RectMax", self.high) + v("PLeft", self.left) +
                v("PRight", self.right) + v("PTop", self.top) + v("PBottom", self.bottom) +
                plist("PathPoints", self.path) + plist("SimplifiedPathPoints", self.simple) + "</MousePath>")


def stroke_through(world_points):
    """A stroke through world points, the pointer sampled every 3 pixels as a hand moves it."""
    pts = [to_screen(x, y) for x, y in world_points]
    stroke = Stroke()
    stroke.add((float(int(pts[0][0])), float(int(pts[0][1]))))
    for a, b in zip(pts, pts[1:]):
        steps = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 3.0))
        for k in range(1, steps + 1):
            t = k / steps
            stroke.add((float(int(a[0] + (b[0] - a[0]) * t)), float(int(a[1] + (b[1] - a[1]) * t))))
    return stroke


def box_stroke(x0, y0, x1, y1):
    """A closed rectangle drawn clockwise from its top-left corner (world units)."""
    return stroke_through([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0 + 0.06)])


def solution(level_file, actions):
    """Actions: ("stroke", pass, Stroke), ("kick", pass, (x, y)), ("kickleft", pass, (x, y)),
    ("erase", pass, (x, y)); points in world units."""
    text = "<Playback><Level>%s</Level>" % level_file
    for kind, time, what in actions:
        if kind == "stroke":
            text += '<PlaybackData time="%d" action="2"><Position x="0" y="0"/>%s</PlaybackData>' % (time, what.xml())
        else:
            code = {"kick": 4, "erase": 1, "kickleft": 1}[kind]
            sx, sy = to_screen(*what)
            text += ('<PlaybackData time="%d" action="%d"><Position x="%d" y="%d"/></PlaybackData>'
                     % (time, code, int(round(sx)), int(round(sy))))
    return text + "</Playback>"


# --- The levels ------------------------------------------------------------------------------

def tutorial_draw_a_box():
    # The ball rests on a narrow pillar, the star floats beside it; a box dropped on the ball's
    # left side knocks it over.
    bodies = [floor(), block(0.0, 1.25, 0.3, 1.25, STONE), ball(0.0, -0.75)]
    text = level(tutorial("tutorial_draw_a_box"), [(2.4, -0.4)], bodies, seed=1)
    return text, [("stroke", 30, box_stroke(-2.0, -5.5, -0.5, -4.0))]


def tutorial_draw_a_line():
    bodies = [floor(), block(0.0, 1.25, 0.3, 1.25, STONE), ball(0.0, -0.75)]
    text = level(tutorial("tutorial_draw_a_line"), [(-2.4, -0.4)], bodies, seed=2)
    return text, [("stroke", 30, stroke_through([(0.4, -4.0), (3.4, -5.2)]))]


def tutorial_kick_the_ball():
    bodies = [floor(), block(-11.5, 0.0, 0.5, 2.5, STONE), block(11.5, 0.0, 0.5, 2.5, STONE), ball(-8.0, 1.75)]
    text = level(tutorial("tutorial_kick_the_ball"), [(4.0, 1.5)], bodies, seed=3)
    return text, [("kick", 30, (-8.0, 1.75))]


def tutorial_erase():
    # The ball lies on a plank across a pit; erasing the plank drops it onto the star.
    bodies = [floor(), block(-4.0, -0.5, 2.0, 3.0, STONE), block(4.0, -0.5, 2.0, 3.0, STONE),
              block(0.0, -3.7, 2.3, 0.2, tag="removeable"), ball(0.0, -4.65)]
    text = level(tutorial("tutorial_erase"), [(0.0, 1.3)], bodies, seed=4)
    return text, [("erase", 30, (1.2, -3.7))]


def meadow_bridge():
    # A gap between two ledges: a line drawn across it is the bridge, a kick rolls the ball over.
    bodies = [floor(), block(-8.0, 0.5, 4.5, 2.0, STONE), block(8.0, 0.5, 4.5, 2.0, STONE), ball(-10.0, -2.25)]
    text = level(None, [(9.5, -2.3)], bodies, seed=5)
    return text, [("stroke", 30, stroke_through([(-4.2, -1.7), (4.2, -1.7)])), ("kick", 120, (-10.0, -2.25))]


def meadow_wall():
    # A wall of the level that may be erased stands between the ball and the star.
    bodies = [floor(), block(-11.5, 0.0, 0.5, 2.5, STONE), block(11.5, 0.0, 0.5, 2.5, STONE),
              block(0.0, 0.5, 0.3, 2.0, tag="removeable"), ball(-7.0, 1.75)]
    text = level(None, [(6.0, 1.5), (9.0, 1.5)], bodies, seed=6)
    return text, [("erase", 30, (0.0, 0.5)), ("kick", 90, (-7.0, 1.75))]


def meadow_step():
    # The ball waits on a high shelf; below, a pit splits the floor before the star. A box
    # drawn into the pit fills it, then a kick sends the ball down and over it.
    bodies = [block(-7.0, 1.0, 5.6, 0.5), block(7.0, 1.0, 5.6, 0.5), block(0.0, 3.0, 1.4, 0.3),
              block(-10.5, -0.5, 2.1, 1.0, STONE), block(12.3, -1.0, 0.3, 2.5, STONE), ball(-10.0, -2.25)]
    text = level(None, [(8.0, -0.2)], bodies, seed=7)
    return text, [("stroke", 30, box_stroke(-1.0, -1.0, 1.0, 0.9)), ("kick", 120, (-10.0, -2.25))]


def meadow_pit():
    # The ball rests in a pit between two walls, the star beyond the left one: erase the left
    # wall (the right one is stone), then kick the ball to the left with the right button.
    bodies = [floor(), block(-3.0, 0.5, 0.3, 2.0, tag="removeable"), block(3.0, 0.5, 0.3, 2.0, STONE),
              ball(0.0, 1.75), block(-11.5, 0.0, 0.5, 2.5, STONE)]
    text = level(tutorial("meadow_pit"), [(-7.5, 1.5)], bodies, seed=8)
    return text, [("erase", 30, (-3.0, 0.5)), ("kickleft", 90, (0.0, 1.75))]


def cradle_plank(name, x, y, hw, hh, cradle_x, density):
    """An iron plank with a cradle on its top: two small bumps either side of the place
    cradle_x (local units) where the ball lies, so the ball waits there however the plank
    settles, and is thrown up and out of it when the plank swings."""
    bump_w, bump_h, gap = 0.12, 0.22, 0.5
    shapes = [ml.shape(2, density=density, vertices=ml.box_vertices(hw, hh))]
    outline = [(-hw, hh), (-hw, -hh)]
    for side in (-1, 1):
        inner = cradle_x + side * gap
        left, right = sorted((inner, inner + side * 2 * bump_w))
        shapes.append(ml.shape(2, density=density, vertices=[(left, -hh - bump_h), (right, -hh - bump_h),
                                                             (right, -hh), (left, -hh)]))
        outline += [(left, -hh), (left, -hh - bump_h), (right, -hh - bump_h), (right, -hh)]
    outline += [(hw, -hh), (hw, hh)]
    return ml.body(name, x, y, shapes, outline, IRON)


# Island 2: pins and ropes.
STAR_SEESAW = (-1.6, -4.4)

def hills_seesaw():
    # A plank on a wall pin: the ball rests on its left end, held level by a stone; a box
    # dropped on the right end throws the ball up to the star.
    plank = cradle_plank("plank", 0.0, 0.0, 4.0, 0.2, -3.0, 0.5)
    bodies = [floor(), block(0.0, 1.8, 0.3, 0.7, STONE), plank, block(-3.6, 1.35, 0.4, 1.15, STONE),
              ball(-3.0, -0.95)]
    text = level(tutorial("hills_seesaw"), [STAR_SEESAW], bodies, wall_pins=[(0.0, 0.0, "pin_02")], seed=11)
    return text, [("stroke", 30, box_stroke(2.4, -6.0, 4.0, -4.4))]


def hills_cut_the_rope():
    # The ball hangs in a rope cradle between two pins, placed where the rope settles under
    # it; erasing the rope drops it on the star.
    left, right = (-3.0, -6.0), (3.0, -6.0)
    points = [(left[0] + (right[0] - left[0]) * k / 10.0, left[1] + 2.0 * math.sin(math.pi * k / 10.0))
              for k in range(11)]
    bodies = [floor(), hook(*left), hook(*right), ball(0.25, -5.05)]
    text = level(tutorial("hills_cut_the_rope"), [(0.0, 1.3)], bodies, user_pins=[left, right],
                 ropes=[rope_body(points)], seed=12)
    return text, [("erase", 30, (-2.0, -4.6))]


def hills_rope_bridge():
    # A pit between two ledges with a pin at each edge: a rope drawn from pin to pin carries the
    # ball across when it is kicked.
    bodies = [floor(), block(-8.0, 0.5, 4.5, 2.0, STONE), block(8.0, 0.5, 4.5, 2.0, STONE), ball(-10.0, -2.25)]
    text = level(tutorial("hills_rope_bridge"), [(9.5, -2.3)], bodies, user_pins=[(-3.8, -1.6), (3.8, -1.6)],
                 seed=13)
    return text, [("stroke", 30, stroke_through([(-3.8, -1.6), (0.0, -1.2), (3.8, -1.6)])),
                  ("kick", 150, (-10.0, -2.25))]


def hills_gate():
    # A plank balanced on a wall pin over a pit: the kicked ball rolls onto its left half, the
    # plank tips and drops the ball to the star at the pit's bottom.
    plank = ml.body("plank", 0.0, -0.2, [ml.shape(2, density=0.5, vertices=ml.box_vertices(4.0, 0.2))],
                    ml.box_vertices(4.0, 0.2), IRON)
    bodies = [floor(), block(-8.5, 1.1, 4.1, 1.4, STONE), block(11.0, 0.0, 1.6, 2.5, STONE), plank,
              ball(-9.0, -1.05)]
    text = level(None, [(-3.0, 1.3)], bodies, wall_pins=[(0.0, -0.2, "pin_02")], seed=14)
    return text, [("kick", 30, (-9.0, -1.05))]


def hills_lever():
    # A lever pinned at its end: the ball lies on the lever; a box dropped on the lever's far
    # end tips the ball into the pit where the star waits.
    lever = cradle_plank("lever", -2.0, -1.0, 3.0, 0.2, 0.0, 0.5)
    bodies = [floor(), block(-6.7, 0.5, 1.4, 2.0, STONE), block(-2.0, 0.85, 0.2, 1.65, tag="removeable"),
              lever, ball(-2.0, -1.95)]
    text = level(None, [(2.5, 1.3)], bodies, wall_pins=[(-4.8, -1.0, "pin_02")], seed=15)
    return text, [("erase", 30, (-2.0, 1.0))]


def hills_swing():
    # A short see-saw on a wall pin: a box dropped on its right end throws the ball straight up,
    # through two stars on its way up and down.
    plank = ml.body("plank", 2.0, 0.0, [ml.shape(2, density=0.5, vertices=ml.box_vertices(3.5, 0.2))],
                    ml.box_vertices(3.5, 0.2), IRON)
    bodies = [floor(), block(2.0, 1.8, 0.3, 0.7, STONE), plank, block(-1.0, 1.45, 0.4, 1.05, STONE),
              block(-1.75, 0.75, 0.2, 1.75, STONE), ball(-0.75, -0.95)]
    text = level(None, [(0.4, -4.3), (2.3, -1.2)], bodies, wall_pins=[(2.0, 0.0, "pin_02")], seed=16)
    return text, [("stroke", 30, box_stroke(4.4, -5.5, 5.6, -4.3))]


def hills_two_ropes():
    # Two ropes hold a plank with the ball on it; cutting the left rope tips the ball to the
    # star below on the left.
    plank = block(0.0, -4.0, 2.5, 0.2, IRON, dynamic=True, density=0.5, name="plank")
    left_points = [(-2.3, -8.0 + 3.8 * k / 8.0) for k in range(9)]
    right_points = [(2.3, -8.0 + 3.8 * k / 8.0) for k in range(9)]
    bodies = [floor(), hook(-2.3, -8.0), hook(2.3, -8.0), plank, ball(0.0, -4.95)]
    text = level(None, [(-4.0, 1.3)], bodies, user_pins=[(-2.3, -8.0), (2.3, -8.0), (-2.3, -4.2), (2.3, -4.2)],
                 ropes=[rope_body(left_points, "removeable_da_rope_1"), rope_body(right_points, "removeable_da_rope_2")], seed=17)
    return text, [("erase", 30, (-2.3, -6.0))]


def hills_catapult():
    # A long see-saw with the ball on the low end; the star is high and far: a heavy box
    # dropped from high on the other end.
    plank = cradle_plank("plank", -1.0, 0.0, 5.0, 0.2, -4.0, 0.3)
    bodies = [floor(), block(-1.0, 1.8, 0.3, 0.7, STONE), plank, block(-5.6, 1.35, 0.4, 1.15, STONE),
              ball(-5.0, -0.95)]
    text = level(None, [(-0.8, -6.5)], bodies, wall_pins=[(-1.0, 0.0, "pin_02")], seed=18)
    return text, [("stroke", 30, box_stroke(1.8, -8.5, 4.2, -6.1))]


# Island 3: rockets, cannons, scripted events.
STAR_FINALE = (6.0, -4.0)

ROCKET = (150, 150, 160)
FLAME = (240, 140, 30)


def rocket_cart(extra_bodies, stars, seed, floor_parts=None, events=None):
    """A rocket cart (a wall pin on a force arrow) at the left, held by a heavy post the player
    may erase: the rocket's push stays below what the post's friction on the floor holds. The
    cart carries the drawing of its rocket, its flame at the back."""
    rocket = [(ROCKET, [(-1.0, -0.55), (0.5, -0.55), (0.95, -0.75), (0.5, -0.95), (-1.0, -0.95), (-1.0, -0.55)]),
              (ROCKET, [(-0.2, -0.55), (-0.2, -0.5)]), (ROCKET, [(0.3, -0.55), (0.3, -0.5)]),
              (FLAME, [(-1.05, -0.6), (-1.55, -0.75), (-1.05, -0.9)]),
              (FLAME, [(-1.05, -0.68), (-1.3, -0.75), (-1.05, -0.82)])]
    cart = ml.body("cart", -8.0, 1.9, [ml.shape(2, vertices=ml.box_vertices(1.5, 0.5), friction=0.1)],
                   ml.box_vertices(1.5, 0.5), IRON, details=rocket)
    bodies = (floor_parts or [floor()]) + [block(-11.5, 0.0, 0.5, 2.5, STONE), cart,
                                           block(-6.2, 1.5, 0.3, 1.0, tag="removeable", density=8.0)]
    return level(events, stars, bodies + extra_bodies, wall_pins=[(-8.5, 1.9, "pin_03")],
                 forces=[(-8.8, 1.9, 0.6, 0.0)], seed=seed)


def coast_rocket():
    # A rocket cart pushes against a post that may be erased; without it the cart runs into the
    # ball and sends it to the star.
    text = rocket_cart([block(12.3, 0.0, 0.3, 2.5, STONE), ball(-5.0, 1.75)], [(5.0, 1.5)], 21,
                       events=tutorial("coast_rocket"))
    return text, [("erase", 30, (-6.2, 1.5))]


def coast_rocket_ramp():
    # The rocket cart and the ball again, but a wide pit cuts the track: a line drawn across
    # the pit first, then the post erased.
    floor_parts = [block(-6.3, 3.0, 6.3, 0.5), block(8.3, 3.0, 4.3, 0.5), block(1.0, 3.6, 3.0, 0.3)]
    text = rocket_cart([block(12.3, 0.0, 0.3, 2.5, STONE), ball(-5.0, 1.75)], [(8.0, 1.5)], 25, floor_parts)
    return text, [("stroke", 30, stroke_through([(-0.3, 2.3), (4.3, 2.3)])), ("erase", 120, (-6.2, 1.5))]


def coast_cannon():
    # A cannon next to the ball fires when something hits it: a box dropped on it.
    cannon = block(-4.0, 1.5, 1.0, 1.0, CANNON, tag="cannon",
                   listener=cannon_listener((1.5, 0.0), 3.0, 300.0, 500), name="cannon")
    bodies = [floor(), cannon, block(-1.5, 1.8, 0.3, 0.7, STONE), ball(-1.5, 0.35)]
    text = level(tutorial("coast_cannon"), [(5.0, -2.0)], bodies, seed=22)
    return text, [("stroke", 30, box_stroke(-4.6, -3.0, -3.4, -1.8))]


def coast_button():
    # A scripted button: a drawing that hits it sets off an explosion under the ball.
    button = block(4.0, 2.2, 0.8, 0.3, TRIGGER, tag="button",
                   listener=scripted_listener("Game::PhysicsAddExplosion(-4.6, 1.2, 3, 300)"), name="button")
    bodies = [floor(), button, block(-4.0, 1.8, 0.4, 0.7, STONE), ball(-4.0, 0.35)]
    text = level(tutorial("coast_button"), [(0.0, -3.0)], bodies, seed=23)
    return text, [("stroke", 30, box_stroke(3.4, -2.0, 4.6, -0.8))]


def coast_ghost_gate():
    # A gate the ball cannot pass; a box dropped on the switch lets the ball through it, then a
    # kick rolls the ball to the star.
    switch = block(-6.0, 2.2, 0.8, 0.3, TRIGGER, tag="switch",
                   listener=scripted_listener("Game::PhysicsSetCollisionBetween(\"gate\", \"da_ball\", 0)"),
                   name="switch")
    gate = block(2.0, 0.0, 0.3, 2.5, GATE, tag="gate", name="gate")
    bodies = [floor(), block(-11.5, 0.0, 0.5, 2.5, STONE), switch, gate, ball(-2.0, 1.75)]
    text = level(tutorial("coast_ghost_gate"), [(6.0, 1.5)], bodies, seed=24)
    return text, [("stroke", 30, box_stroke(-6.6, -2.0, -5.4, -0.8)), ("kick", 150, (-2.0, 1.75))]


def coast_cannon_bridge():
    # A cannon across a pit: a line drawn as a bridge, then a box dropped on the cannon fires
    # the ball over the bridge.
    cannon = block(-9.0, -0.5, 1.0, 1.0, CANNON, tag="cannon",
                   listener=cannon_listener((1.5, 0.0), 3.0, 300.0, 500), name="cannon")
    bodies = [floor(), block(-8.0, 1.5, 4.5, 1.0, STONE), block(8.0, 1.5, 4.5, 1.0, STONE), cannon,
              ball(-6.5, -0.25)]
    text = level(None, [(8.0, -0.6)], bodies, seed=26)
    return text, [("stroke", 30, stroke_through([(-4.2, 0.3), (4.2, 0.3)])),
                  ("stroke", 120, box_stroke(-9.6, -4.0, -8.4, -2.8))]


def coast_timer():
    # A scripted start: the first thing the player draws sets off, a second and a half later,
    # an explosion beside the ball that throws it over the wall to the star.
    events = tutorial("coast_timer", [("event_drawanobject",
                                       "SetTimeOut( \"Game::PhysicsAddExplosion(-6.1, 2.7, 3, 300)\", 1500 );")])
    bodies = [floor(), block(-11.5, 0.0, 0.5, 2.5, STONE), block(0.0, 1.25, 0.4, 1.25, STONE),
              block(12.3, 0.0, 0.3, 2.5, STONE), ball(-5.5, 1.75)]
    text = level(events, [(5.0, 1.5)], bodies, seed=27, hints=dynamite(-6.9, 2.5))
    return text, [("stroke", 30, box_stroke(8.0, -2.0, 9.2, -0.8))]


def coast_finale():
    # The rocket cart behind its post, the ball ahead of it and a cannon at the end of the
    # track under a star high up: erase the post; the ball hits the cannon, which fires it up.
    cannon = block(9.0, 1.0, 1.0, 1.5, CANNON, tag="cannon",
                   listener=cannon_listener((-1.6, 1.0), 2.5, 300.0, 200), name="cannon")
    text = rocket_cart([cannon, ball(-5.0, 1.75)], [STAR_FINALE], 28)
    return text, [("erase", 30, (-6.2, 1.5))]


# Island, name, maker, place on the map (map pixels). Each island's levels follow one path
# from its harbour that never crosses itself: island 1 a loop round the meadow, island 2 an
# arc over the hills and back along the foot, island 3 a zigzag along the coast and back along
# the cliffs. The harbours lie where the sea view shows each island (make_map.py checks it).
LEVELS = [
    (1, "tutorial_draw_a_box", tutorial_draw_a_box, (300, 300)),
    (1, "tutorial_draw_a_line", tutorial_draw_a_line, (600, 200)),
    (1, "tutorial_kick_the_ball", tutorial_kick_the_ball, (900, 350)),
    (1, "tutorial_erase", tutorial_erase, (1100, 470)),
    (1, "meadow_bridge", meadow_bridge, (900, 590)),
    (1, "meadow_wall", meadow_wall, (650, 500)),
    (1, "meadow_step", meadow_step, (420, 590)),
    (1, "meadow_pit", meadow_pit, (300, 470)),
    (2, "hills_seesaw", hills_seesaw, (2150, 420)),
    (2, "hills_cut_the_rope", hills_cut_the_rope, (2300, 250)),
    (2, "hills_rope_bridge", hills_rope_bridge, (2500, 200)),
    (2, "hills_gate", hills_gate, (2700, 300)),
    (2, "hills_lever", hills_lever, (2850, 450)),
    (2, "hills_swing", hills_swing, (2680, 610)),
    (2, "hills_two_ropes", hills_two_ropes, (2480, 520)),
    (2, "hills_catapult", hills_catapult, (2330, 610)),
    (3, "coast_rocket", coast_rocket, (350, 1700)),
    (3, "coast_cannon", coast_cannon, (550, 1850)),
    (3, "coast_button", coast_button, (750, 1700)),
    (3, "coast_ghost_gate", coast_ghost_gate, (950, 1850)),
    (3, "coast_rocket_ramp", coast_rocket_ramp, (1100, 1650)),
    (3, "coast_cannon_bridge", coast_cannon_bridge, (900, 1500)),
    (3, "coast_timer", coast_timer, (650, 1560)),
    (3, "coast_finale", coast_finale, (420, 1560)),
]
HARBOURS = {1: (100, 600), 2: (2000, 620), 3: (200, 1900)}
# Stars needed to open each island.
ISLAND_LOCKS = {1: 0, 2: 6, 3: 14}


def level_file(name):
    return "data/levels/%s.xml" % name


def write_text(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", newline="\n") as out:
        out.write(text)
    print(path)


def pretty(text):
    root = ElementTree.fromstring(text)
    ElementTree.indent(root, space="  ")
    return ElementTree.tostring(root, encoding="unicode") + "\n"


def level_list():
    text = '<LevelList show_map="1" version="2" >\n  <LastPlayedLevel>\n  </LastPlayedLevel>\n'
    text += '  <Level completed="0" filename="" position="0" >\n  </Level>\n'
    for position, (_, name, _, _) in enumerate(LEVELS, start=1):
        text += '  <Level completed="0" filename="%s" position="%d" >\n  </Level>\n' % (level_file(name), position)
    return text + "  <StarManager>\n  </StarManager>\n</LevelList>\n"


# The sample levels of make_levels.py are played as the others, each finished by one action:
# a box dropped on the shapes level's ball, the rocket's post erased, a kick onto the
# rope; a kick to the right rolls the legacy levels' ball over every star.
SAMPLE_SOLUTIONS = [
    ("level_01_shapes", [("stroke", 30, box_stroke(*ml.SHAPES_BOX))]),
    ("level_02_rocket", [("erase", 30, ml.ROCKET_POST)]),
    ("level_03_rope", [("kick", 30, ml.ROPE_BALL)]),
] + [(name, [("kick", 30, ml.LEGACY_BALL)]) for name in ("level_04_legacy121", "level_05_legacy11")]


def main():
    only = set(sys.argv[1:])
    for name, actions in SAMPLE_SOLUTIONS:
        if not only or name in only:
            write_text("data/solutions/%s.xml" % name, pretty(solution(level_file(name), actions)))
    for _, name, make, _ in LEVELS:
        if only and name not in only:
            continue
        ml.checks.clear()
        text, actions = make()
        ml.check_level(name, text)
        root = ElementTree.fromstring(text)
        if not root.findall(".//Collectable") or "da_ball" not in text:
            sys.exit("self-check failed: %s needs a ball and a star" % name)
        write_text(level_file(name), pretty(text))
        write_text("data/solutions/%s.xml" % name, pretty(solution(level_file(name), actions)))
    if not only:
        write_text("data/level_list.xml", level_list())


if __name__ == "__main__":
    main()
