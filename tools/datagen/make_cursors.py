#!/usr/bin/env python3
"""Generates the custom cursors under data/gfx/: their pictures and sprite descriptions.

The cursor manager places a cursor's top-left corner at the pointer plus an offset, so each
picture puts its hot pixel where that offset says: the draw cursor's tools touch the
pointer with their tip in the bottom-left pixel (offset 0, -31), the kick-ball cursor's
ball is centred on pixel (9, 10) (offset -9, -10) and the cannot-kick cursor's ball on
pixel (10, 15) (offset -10, -15).

Pictures (RGBA; fully transparent pixels are magenta with alpha 0), each outlined in dark
so it shows on light and dark levels alike:
- cursor_draw.png: 128 x 32, four 32 x 32 frames side by side: pen, pin, rope, eraser.
- cursor_color.png: 32 x 32, a white drop by the pen's tip, meant to take the drawing
  colour as a tint.
- cursor_kickball.png: 38 x 21, two 19 x 21 frames: the ball, and the ball being kicked.
- cursor_cantkickball.png: 21 x 26, the greyed ball crossed out under a recharge bar.

Descriptions (animated sprites; animations named after the events they answer):
- cursor_draw.xml: "pen", "pin", "rope", "erase" show their tool (the drawing modes'
  names); "mouse_down" and "mouse_up" have no frames, so a press keeps the tool shown.
- cursor_kickball.xml: "mouse_down" shows the kick, "mouse_up" the ball again.
- cursor_cantkickball.xml and cursor_color.xml: one picture each.
All lie at depth -20, in front of everything else on the screen. Frames are planned in
screen pixels and written in the 1024 x 768 design space as the smallest design value that
converts back exactly, so the engine never scales a cursor.

Run from the repository root:  python3 tools/datagen/make_cursors.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import design_rect, disc, rgb, thick_line as segment  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx"
DEPTH = -20
OUTLINE = rgb("#1b1b22")
TOOL = 32
KICK_W, KICK_H, KICK_CENTRE = 19, 21, (9, 10)
CANT_W, CANT_H, CANT_CENTRE = 21, 26, (10, 15)
# The pointer's pixel in each picture (minus the cursor manager's offsets).
HOTSPOTS = {"cursor_draw": (0, 31), "cursor_kickball": KICK_CENTRE, "cursor_cantkickball": CANT_CENTRE}


def rect_element(name, rect, indent):
    x, y, w, h = design_rect(*rect)
    return '%s<%s x="%d" y="%d" w="%d" h="%d"/>\n' % (indent, name, x, y, w, h)


# Shapes, in pixel-edge coordinates (the centre of pixel (x, y) is (x + 0.5, y + 0.5)).

def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return inside


def grown(inside, width):
    """The shape widened by `width` pixels, for outlines."""
    offsets = [(width * math.cos(k * math.pi / 8), width * math.sin(k * math.pi / 8)) for k in range(16)]
    return lambda x, y: inside(x, y) or any(inside(x + dx, y + dy) for dx, dy in offsets)


def outlined(canvas, inside, colour, box):
    canvas.fill_shape(grown(inside, 1.2), OUTLINE, box=box)
    canvas.fill_shape(inside, colour, box=box)


def along(t, a, b):
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t


# The draw cursor's tools; every one touches the pointer at the frame's bottom-left pixel.
TIP = (0.5, 31.5)
AXIS_END = (25.0, 7.0)


def pen(c, left):
    box = (left, 0, left + TOOL, TOOL)
    tip = (left + TIP[0], TIP[1])
    end = (left + AXIS_END[0], AXIS_END[1])
    cone_end = along(0.22, tip, end)
    cap = along(0.85, tip, end)
    outlined(c, segment(cone_end, end, 3.4), rgb("#f2c12e"), box)
    c.fill_shape(segment(cap, end, 3.4), rgb("#e07a8f"), box=box)
    # The sharpened wood tapers from the body to the point.
    dx, dy = end[0] - tip[0], end[1] - tip[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * 3.4, dx / length * 3.4
    cone = polygon([tip, (cone_end[0] + nx, cone_end[1] + ny), (cone_end[0] - nx, cone_end[1] - ny)])
    outlined(c, cone, rgb("#d9b48a"), box)
    a, b = along(0.78, tip, end), along(0.85, tip, end)
    band = polygon([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)])
    c.fill_shape(band, rgb("#9aa0a8"), box=box)
    c.fill_shape(disc(tip[0] + 0.6, tip[1] - 0.6, 1.3), rgb("#2a2a33"), box=box)


def pin(c, left):
    box = (left, 0, left + TOOL, TOOL)
    tip = (left + TIP[0], TIP[1])
    head = (left + 17.5, 14.5)
    outlined(c, segment(tip, along(0.55, tip, head), 0.9), rgb("#b8bec6"), box)
    outlined(c, disc(head[0], head[1], 7.0), rgb("#d63a3a"), box)
    c.fill_shape(disc(head[0] - 2.2, head[1] - 2.2, 2.2), rgb("#ffffff", 0.7), box=box)


def rope(c, left):
    box = (left, 0, left + TOOL, TOOL)
    points = []
    for k in range(33):
        t = k / 32.0
        x, y = along(t, (left + TIP[0], TIP[1]), (left + AXIS_END[0] + 4, AXIS_END[1] - 3))
        wave = 3.2 * math.sin(t * 3.0 * math.pi) * t
        points.append((x + wave * 0.7071, y + wave * 0.7071))
    strand = [segment(a, b, 1.8) for a, b in zip(points, points[1:])]
    rope_inside = lambda x, y: any(s(x, y) for s in strand)  # noqa: E731
    outlined(c, rope_inside, rgb("#b07a3c"), box)
    for a, b in zip(points[2::4], points[4::4]):
        c.fill_shape(segment(a, b, 0.6), rgb("#7a4f1f"), box=box)
    c.fill_shape(disc(points[-1][0], points[-1][1], 2.6), rgb("#7a4f1f"), box=box)


def eraser(c, left):
    box = (left, 0, left + TOOL, TOOL)
    tip = (left + TIP[0], TIP[1])
    # A slanted block seen from the side: its lower edge leaves the pointer at 15 degrees,
    # its sides rise at 70 degrees, so the whole block stays right of and above the tip.
    base = (math.cos(math.radians(15)) * 16.0, -math.sin(math.radians(15)) * 16.0)
    side = (math.cos(math.radians(70)) * 24.0, -math.sin(math.radians(70)) * 24.0)

    def point(u, v):
        return (tip[0] + base[0] * u + side[0] * v, tip[1] + base[1] * u + side[1] * v)

    outlined(c, polygon([point(0, 0), point(1, 0), point(1, 1), point(0, 1)]), rgb("#f08fa8"), box)
    c.fill_shape(polygon([point(0, 0.55), point(1, 0.55), point(1, 0.72), point(0, 0.72)]), rgb("#3f6fb6"), box=box)


def draw_sheet():
    c = raster.Canvas(4 * TOOL, TOOL)
    for k, tool in enumerate([pen, pin, rope, eraser]):
        tool(c, k * TOOL)
    return 4 * TOOL, TOOL, c


def color_drop():
    c = raster.Canvas(TOOL, TOOL)
    outlined(c, lambda x, y: disc(7.5, 23.5, 3.6)(x, y) or polygon([(4.2, 22.0), (10.8, 22.0), (7.5, 16.0)])(x, y),
             rgb("#ffffff"), (0, 0, TOOL, TOOL))
    return TOOL, TOOL, c


def ball(c, cx, cy, body, ring):
    c.fill_shape(disc(cx, cy, 8.5), OUTLINE)
    c.fill_shape(disc(cx, cy, 7.2), ring)
    c.fill_shape(disc(cx, cy, 5.6), body)
    c.fill_shape(disc(cx - 2.2, cy - 2.4, 1.8), rgb("#ffffff", 0.8))


def kick_sheet():
    c = raster.Canvas(2 * KICK_W, KICK_H)
    cx, cy = KICK_CENTRE[0] + 0.5, KICK_CENTRE[1] + 0.5
    ball(c, cx, cy, rgb("#ff9f1c"), rgb("#e4572e"))
    ball(c, KICK_W + cx, cy, rgb("#ffd166"), rgb("#ff9f1c"))
    return 2 * KICK_W, KICK_H, c


def cant_kick():
    c = raster.Canvas(CANT_W, CANT_H)
    cx, cy = CANT_CENTRE[0] + 0.5, CANT_CENTRE[1] + 0.5
    ball(c, cx, cy, rgb("#b9bcc2"), rgb("#7d8188"))
    c.fill_shape(segment((cx - 5.5, cy + 5.5), (cx + 5.5, cy - 5.5), 1.8), OUTLINE)
    c.fill_shape(segment((cx - 5.5, cy + 5.5), (cx + 5.5, cy - 5.5), 1.1), rgb("#d63a3a"))
    c.fill_shape(raster.rounded_rect(2, 0.5, CANT_W - 2, 4.5, 1.5), OUTLINE)
    c.fill_shape(raster.rounded_rect(3, 1.5, 9, 3.5, 1), rgb("#d63a3a"))
    return CANT_W, CANT_H, c


# Descriptions.

def animated(image, size, current, animations):
    w, h = size
    text = ('<Sprite type="sprite_animated">\n'
            '    <ImageFilename>%s/%s</ImageFilename>\n' % (FOLDER, image) +
            rect_element("ImageRect", (0, 0, w, h), "    ") +
            '    <Z>%d</Z>\n' % DEPTH +
            '    <CurrentAnimation>%s</CurrentAnimation>\n' % current)
    for name, frames in animations:
        if not frames:
            text += '    <Animation name="%s" loop="0"/>\n' % name
            continue
        text += '    <Animation name="%s" loop="0">\n' % name
        for rect in frames:
            text += ('        <Frame type="frame_rect">\n' + rect_element("Rect", rect, "            ") +
                     '            <FrameLength>300</FrameLength>\n        </Frame>\n')
        text += '    </Animation>\n'
    return text + '</Sprite>\n'


def plain(image, size):
    w, h = size
    # A plain sprite keeps its picture's size: the rectangle's size is the picture's own.
    return ('<Sprite type="sprite_base">\n'
            '    <ImageFilename>%s/%s</ImageFilename>\n' % (FOLDER, image) +
            '    <ImageRect x="0" y="0" w="%d" h="%d"/>\n' % (w, h) +
            '    <Z>%d</Z>\n</Sprite>\n' % DEPTH)


def check_hotspot(name, w, h, pixels, frames):
    """The hot pixel of every frame is drawn, so the pointer sits on the picture."""
    hx, hy = HOTSPOTS[name]
    for fx in frames:
        alpha = pixels[(hy * w + fx + hx) * 4 + 3]
        if alpha < 128:
            sys.exit("self-check failed: %s frame at %d has no picture at its hot pixel" % (name, fx))


def main():
    tool_frames = [(k * TOOL, 0, TOOL, TOOL) for k in range(4)]
    kick_frames = [(0, 0, KICK_W, KICK_H), (KICK_W, 0, KICK_W, KICK_H)]
    cursors = [
        ("cursor_draw", draw_sheet(), [0, TOOL, 2 * TOOL, 3 * TOOL],
         animated("cursor_draw.png", (TOOL, TOOL), "pen",
                  [("pen", [tool_frames[0]]), ("pin", [tool_frames[1]]), ("rope", [tool_frames[2]]),
                   ("erase", [tool_frames[3]]), ("mouse_down", []), ("mouse_up", [])])),
        ("cursor_color", color_drop(), None, plain("cursor_color.png", (TOOL, TOOL))),
        ("cursor_kickball", kick_sheet(), [0, KICK_W],
         animated("cursor_kickball.png", (KICK_W, KICK_H), "mouse_up",
                  [("mouse_up", [kick_frames[0]]), ("mouse_down", [kick_frames[1]])])),
        ("cursor_cantkickball", cant_kick(), [0],
         animated("cursor_cantkickball.png", (CANT_W, CANT_H), "idle", [("idle", [(0, 0, CANT_W, CANT_H)])])),
    ]
    for name, (w, h, canvas), hot_frames, description in cursors:
        pixels = canvas.to_bytes(4, key=raster.MAGENTA)
        if hot_frames is not None:
            check_hotspot(name, w, h, pixels, hot_frames)
        path = os.path.join(ROOT, FOLDER, name + ".png")
        pngfile.write_png(path, w, h, pixels, 4)
        if pngfile.read_png(path) != (w, h, 4, bytes(pixels)):
            sys.exit("self-check failed: %s.png does not read back" % name)
        with open(os.path.join(ROOT, FOLDER, name + ".xml"), "w") as f:
            f.write(description)
        print("%s/%s.png: %d x %d RGBA; %s.xml" % (FOLDER, name, w, h, name))


if __name__ == "__main__":
    main()
