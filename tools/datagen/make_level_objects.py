#!/usr/bin/env python3
"""Generates the sprites and pictures of the level objects under data/gfx/.

Pictures (RGBA, under data/gfx/objects/; fully transparent pixels are magenta with alpha 0):
- star.png: 256 x 64, four 64 x 64 frames of a golden star twinkling (a star is 1 world unit
  in radius, 32 screen pixels).
- pins.png: 24 x 24 frames, one row per pin kind, two frames a row (resting, lifted): the
  player's pins (blue, red, green; 0.35 units in reach), the four wall pins (brass, steel,
  copper, slate) and the single-axis wall pin (a pin with an axle ring).
- forcearrow.png: 160 x 32, an arrow pointing along +x, its tail at the left middle.

Descriptions (the 1024 x 768 design space; every rectangle is planned in screen pixels and
written as the smallest design value converting back to it, checked before writing):
- collectable.xml: animated sprite, animation "normal" (the twinkle), turning about its middle.
- game_pin_01.xml .. game_pin_03.xml: the player's pins, animation "normal".
- pin_02.xml .. pin_05.xml and single_axis_pin_01.xml: wall pins, animations "normal" and
  "on_drag".
- forcearrow.xml: plain sprite (its rectangle the picture's own size, so its centre is written
  in picture pixels), rotation centre at the arrow's tail. It has no animation: a frame shows a
  rectangle of the image as it is drawn, and the arrow is turned before its first frame would
  run, which would cut a turned arrow down to its unturned rectangle.

Drawings (a DrawingData element each, the group form of the level files' drawings, points in
the design space, centred on their CenterPoint):
- drawing_thestar.xml: a five-pointed star 64 screen pixels across.
- drawing_theball.xml: a ball 48 screen pixels across with a curved highlight (the ball of
  level pictures, and the ball the level editor places).

Run from the repository root:  python3 tools/datagen/make_level_objects.py
"""

import math
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import SCALE_X, SCALE_Y, design, disc, mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GFX = "data/gfx"
OBJECTS = GFX + "/objects"
PIN = 24
USER_PINS = [("game_pin_01", "#3a78d8"), ("game_pin_02", "#be1918"), ("game_pin_03", "#3aa84a")]
WALL_PINS = [("pin_02", "#c8a040"), ("pin_03", "#9aa4b0"), ("pin_04", "#c0703c"), ("pin_05", "#5c6470")]
SINGLE_AXIS = ("single_axis_pin_01", "#d8d8d8")


def rect_element(name, rect, indent):
    return '%s<%s x="%d" y="%d" w="%d" h="%d"/>\n' % ((indent, name) + raster.design_rect(*rect))


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def polygon(points):
    """Even-odd inside test of a closed polygon."""

    def inside(x, y):
        crossings = 0
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                crossings += 1
        return crossings % 2 == 1

    return inside


def star_points(cx, cy, outer, inner, turn=0.0):
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + turn + k * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


# Pictures.

def star_sheet():
    w, h = 256, 64
    c = raster.Canvas(w, h)
    for k in range(4):
        cx, cy = 64 * k + 32, 32
        box = (64 * k, 0, 64 * k + 64, 64)
        glow = 0.35 + 0.15 * math.sin(k * math.pi / 2)
        c.fill_shape(disc(cx, cy, 31),
                     lambda x, y, cx=cx, g=glow: rgb("#fff2a0", g * max(0.0, 1.0 - math.hypot(x - cx, y - 32) / 31)),
                     box=box, samples=1)
        c.fill_shape(polygon(star_points(cx, cy, 29, 12)), rgb("#8a5a00"), box=box)
        c.fill_shape(polygon(star_points(cx, cy, 26, 10.5)),
                     lambda x, y, cy=cy: mix(rgb("#ffe35a"), rgb("#f0a800"), (y - cy + 26) / 52.0), box=box)
        c.fill_shape(polygon(star_points(cx - 3, cy - 4, 9, 4)), rgb("#fffbe0", 0.6 + 0.1 * k), box=box)
    return w, h, c


def pin_frame(c, left, top, colour, lifted, axle=False):
    cx, cy = left + PIN / 2, top + PIN / 2
    box = (left, top, left + PIN, top + PIN)
    body = rgb(colour)
    if lifted:
        c.fill_shape(ring(cx, cy, 9.5, 11.5), rgb("#ffffff", 0.85), box=box)
    c.fill_shape(disc(cx + 1, cy + 1.5, 8.5), rgb("#000000", 0.35), box=box)
    c.fill_shape(disc(cx, cy, 8.5), rgb("#202020"), box=box)
    c.fill_shape(disc(cx, cy, 7.2), lambda x, y: mix(body, rgb("#000000"), 0.35 * (y - cy + 7) / 14.0), box=box)
    if axle:
        c.fill_shape(ring(cx, cy, 3.0, 4.6), rgb("#303030"), box=box)
    c.fill_shape(disc(cx - 2.5, cy - 2.5, 2.2), rgb("#ffffff", 0.75), box=box)


def pin_sheet():
    kinds = [colour for _, colour in USER_PINS + WALL_PINS] + [SINGLE_AXIS[1]]
    w, h = 2 * PIN, PIN * len(kinds)
    c = raster.Canvas(w, h)
    for row, colour in enumerate(kinds):
        for lifted in (False, True):
            pin_frame(c, PIN * lifted, PIN * row, colour, lifted, axle=row == len(kinds) - 1)
    return w, h, c


def arrow():
    w, h = 160, 32
    c = raster.Canvas(w, h)
    shaft = lambda x, y: 0 <= x <= 126 and 11 <= y <= 21
    head = polygon([(122, 2), (159, 16), (122, 30)])
    c.fill_shape(lambda x, y: shaft(x, y) or head(x, y), rgb("#5a1010"))
    inner_shaft = lambda x, y: 1 <= x <= 126 and 13 <= y <= 19
    inner_head = polygon([(125, 6), (154, 16), (125, 26)])
    c.fill_shape(lambda x, y: inner_shaft(x, y) or inner_head(x, y),
                 lambda x, y: mix(rgb("#ff6a3a"), rgb("#d81e10"), x / 160.0))
    return w, h, c


# Descriptions.

def animated(image, size, depth, animations, centre=None):
    """animations: (name, loop, frame rectangles in screen pixels, frame milliseconds)."""
    w, h = size
    text = ('<Sprite type="sprite_animated">\n'
            '    <ImageFilename>%s/%s</ImageFilename>\n' % (OBJECTS, image))
    if centre:
        text += '    <CenterPoint x="%d" y="%d"/>\n' % (design(centre[0], SCALE_X), design(centre[1], SCALE_Y))
    text += (rect_element("ImageRect", (0, 0, w, h), "    ") +
             '    <Z>%d</Z>\n' % depth +
             '    <CurrentAnimation>%s</CurrentAnimation>\n' % animations[0][0])
    for name, loop, frames, length in animations:
        text += '    <Animation name="%s" loop="%d">\n' % (name, loop)
        for rect in frames:
            text += ('        <Frame type="frame_rect">\n' + rect_element("Rect", rect, "            ") +
                     '            <FrameLength>%d</FrameLength>\n        </Frame>\n' % length)
        text += '    </Animation>\n'
    return text + '</Sprite>\n'


def plain(image, size, depth, centre):
    """A plain sprite: the factory sizes it to its picture, so its rectangle and centre are
    written in picture pixels."""
    w, h = size
    return ('<Sprite type="sprite_base">\n'
            '    <ImageFilename>%s/%s</ImageFilename>\n' % (OBJECTS, image) +
            '    <CenterPoint x="%d" y="%d"/>\n' % centre +
            '    <ImageRect x="0" y="0" w="%d" h="%d"/>\n' % (w, h) +
            '    <Z>%d</Z>\n' % depth +
            '</Sprite>\n')


def pin_description(row, wall):
    resting = [(0, PIN * row, PIN, PIN)]
    animations = [("normal", 0, resting, 1000)]
    if wall:
        animations.append(("on_drag", 0, [(PIN, PIN * row, PIN, PIN)], 1000))
    return animated("pins.png", (PIN, PIN), 40 if wall else 30, animations)


# Drawings.

def point_text(points):
    # Screen pixels to the design space, as the level files store drawn points.
    return "".join("%g,%g;" % (round(x * 1000 / SCALE_X, 3), round(y * 1000 / SCALE_Y, 3)) for x, y in points)


def drawing(strokes, centre):
    """A DrawingData element: strokes of (colour as shown, screen points), turning about `centre`."""
    cx, cy = centre
    text = '<DrawingData>\n    <MoveBy x="0" y="0"/>\n'
    for (red, green, blue), points in strokes:
        # The colour as painted; drawings store it in the byte order blue, green, red.
        r, g, b = blue, green, red
        hex_text = "%02X%02X%02X%02X" % (b, g, r, 255)
        text += ('    <DrawData version="1.3.1" is_erasable="0">\n'
                 '        <Color r="%d" g="%d" b="%d" a="255" _hex="%s"/>\n' % (r, g, b, hex_text) +
                 '        <BrushFile>data/gfx/skribo_brush.xml</BrushFile>\n'
                 '        <CenterPoint x="%d" y="%d"/>\n' % (design(cx, SCALE_X), design(cy, SCALE_Y)) +
                 '        <Points>\n            <DrawData>%s</DrawData>\n        </Points>\n' % point_text(points) +
                 '    </DrawData>\n')
    return text + '</DrawingData>\n'


def star_drawing():
    centre = (64, 64)
    outline = star_points(centre[0], centre[1], 32, 13)
    return drawing([((240, 170, 0), outline + outline[:1])], centre)


def ball_drawing():
    centre = (64, 64)
    circle = [(centre[0] + 24 * math.cos(k * math.pi / 12), centre[1] + 24 * math.sin(k * math.pi / 12))
              for k in range(25)]
    shine = [(centre[0] + 15 * math.cos(a), centre[1] + 15 * math.sin(a))
             for a in [math.pi * (1.05 + 0.06 * k) for k in range(8)]]
    return drawing([((200, 60, 40), circle), ((255, 225, 210), shine)], centre)


def check_drawing(text, centre):
    """Reads the element back as the game does: every point near the centre, the centre exact."""
    root = ElementTree.fromstring(text)
    for stroke in root.findall("DrawData"):
        c = stroke.find("CenterPoint")
        if (int(c.get("x")) * SCALE_X // 1000, int(c.get("y")) * SCALE_Y // 1000) != centre:
            sys.exit("self-check failed: a drawing's centre does not read back")
        for piece in stroke.find("Points/DrawData").text.strip(";").split(";"):
            x, y = (float(v) for v in piece.split(","))
            if math.hypot(x * SCALE_X / 1000 - centre[0], y * SCALE_Y / 1000 - centre[1]) > 40:
                sys.exit("self-check failed: a drawn point lies away from its centre")


def write_picture(name, picture):
    w, h, canvas = picture
    pixels = canvas.to_bytes(4, key=raster.MAGENTA)
    path = os.path.join(ROOT, OBJECTS, name)
    pngfile.write_png(path, w, h, pixels, 4)
    if pngfile.read_png(path) != (w, h, 4, pixels):
        sys.exit("self-check failed: %s does not read back" % name)
    print("%s/%s: %d x %d" % (OBJECTS, name, w, h))


def write_text(name, text):
    ElementTree.fromstring(text)
    with open(os.path.join(ROOT, GFX, name), "w") as f:
        f.write(text)
    print("%s/%s" % (GFX, name))


def main():
    os.makedirs(os.path.join(ROOT, OBJECTS), exist_ok=True)
    write_picture("star.png", star_sheet())
    write_picture("pins.png", pin_sheet())
    write_picture("forcearrow.png", arrow())
    twinkle = [(64 * k, 0, 64, 64) for k in range(4)]
    write_text("collectable.xml", animated("star.png", (64, 64), 50, [("normal", 1, twinkle, 180)]))
    for row, (name, _) in enumerate(USER_PINS):
        write_text(name + ".xml", pin_description(row, wall=False))
    for row, (name, _) in enumerate(WALL_PINS + [SINGLE_AXIS]):
        write_text(name + ".xml", pin_description(len(USER_PINS) + row, wall=True))
    write_text("forcearrow.xml", plain("forcearrow.png", (160, 32), 20, centre=(0, 16)))
    for name, text in (("drawing_thestar.xml", star_drawing()), ("drawing_theball.xml", ball_drawing())):
        check_drawing(text, (64, 64))
        write_text(name, text)


if __name__ == "__main__":
    main()
