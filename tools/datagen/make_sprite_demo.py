#!/usr/bin/env python3
"""Generates the sprite demonstration scene under data/gfx/demo/.

Pictures (RGBA unless said otherwise; fully transparent pixels are magenta with alpha 0):
- backdrop.png: 800 x 480 RGB sky, hills and ground, the whole screen.
- crate.png: 80 x 80 wooden crate.
- signal.png: 512 x 128 sheet of 64 x 64 frames: row 0 a turning fan (8 frames), row 1 a
  lamp off and on (2 frames).
- wheel.png: 320 x 40 sheet of 40 x 40 frames: a spoked wheel turning (8 frames).
- cart_body.png: 120 x 48 cart body.
- meter_frame.png 220 x 28 and meter_fill.png 208 x 16: the two parts of a bar.

Descriptions (the four kinds the engine reads):
- backdrop.xml and crate.xml: plain sprites (a plain sprite keeps its picture's size).
- signal.xml: an animated sprite with the animations "spin" and "blink".
- cart.xml: a collection of the cart body and two animated wheels.
- meter.xml: a slider over the two bar pictures (its rectangles are screen pixels).

Descriptions are written for the 1024 x 768 design space, which the engine turns into the
800 x 480 screen by x * 781 / 1000 and y * 625 / 1000 in integers. Every rectangle here is
planned in screen pixels and written as the smallest design value that converts back to
exactly that pixel; the tool checks each conversion before writing.

Run from the repository root:  python3 tools/datagen/make_sprite_demo.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx/demo"
SCALE_X, SCALE_Y = 781, 625


def design(pixels, scale):
    """The smallest design value whose conversion truncates to `pixels`."""
    value = -(-pixels * 1000 // scale)
    if value * scale // 1000 != pixels:
        sys.exit("self-check failed: %d pixels have no design value at %d/1000" % (pixels, scale))
    return value


def design_rect(x, y, w, h):
    return design(x, SCALE_X), design(y, SCALE_Y), design(w, SCALE_X), design(h, SCALE_Y)


def rect_element(name, rect, indent):
    x, y, w, h = rect
    return '%s<%s x="%d" y="%d" w="%d" h="%d"/>\n' % (indent, name, x, y, w, h)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def thick_line(a, b, half_width):
    (ax, ay), (bx, by) = a, b
    length2 = max((bx - ax) ** 2 + (by - ay) ** 2, 1e-9)

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        return math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) <= half_width

    return inside


# Pictures.

def backdrop():
    w, h = 800, 480
    c = raster.Canvas(w, h)
    sky_top, sky_low = rgb("#5b8fd6"), rgb("#cfe6f7")
    hill_far, hill_near = rgb("#7fae6a"), rgb("#4f8a43")
    ground_top, ground_low = rgb("#8a6a45"), rgb("#5e452b")
    for y in range(h):
        for x in range(w):
            far = 300 - 40 * math.sin(x / 130.0) - 18 * math.sin(x / 47.0 + 1.0)
            near = 350 - 30 * math.sin(x / 90.0 + 2.0)
            if y >= 400:
                colour = mix(ground_top, ground_low, (y - 400) / 80.0)
                if (x * 7 + y * 13) % 23 == 0:
                    colour = mix(colour, rgb("#000000"), 0.25)
            elif y >= near:
                colour = mix(hill_near, rgb("#2f5a28"), (y - near) / 80.0)
            elif y >= far:
                colour = mix(hill_far, hill_near, (y - far) / 120.0)
            else:
                colour = mix(sky_top, sky_low, y / 320.0)
            c.px[y * w + x] = list(colour)
    c.fill_shape(disc(660, 90, 42), rgb("#fff4c2"), box=(610, 40, 710, 140))
    for cx, cy, r in [(150, 90, 26), (180, 80, 32), (215, 92, 24), (420, 60, 20), (445, 52, 26), (472, 62, 19)]:
        c.fill_shape(disc(cx, cy, r), rgb("#f7fbff"), box=(cx - r - 1, cy - r - 1, cx + r + 2, cy + r + 2))
    return w, h, 3, c.to_bytes(3)


def crate():
    size = 80
    c = raster.Canvas(size, size)
    wood, dark = rgb("#c98d4b"), rgb("#7a4f24")
    c.fill_shape(raster.rounded_rect(1, 1, size - 1, size - 1, 4),
                 lambda x, y: mix(wood, dark, 0.25 * ((x // 9) % 2) + 0.15 * y / size))
    frame = raster.rounded_rect(1, 1, size - 1, size - 1, 4)
    inner = raster.rounded_rect(9, 9, size - 9, size - 9, 2)
    c.fill_shape(lambda x, y: frame(x, y) and not inner(x, y), rgb("#8b5a2b"))
    c.fill_shape(thick_line((12, 12), (size - 12, size - 12), 4.5), rgb("#8b5a2b"))
    for cx, cy in [(6, 6), (size - 6, 6), (6, size - 6), (size - 6, size - 6)]:
        c.fill_shape(disc(cx, cy, 2.2), rgb("#3a3a3a"))
    return size, size, 4, c.to_bytes(4, key=raster.MAGENTA)


def fan_frame(c, left, top, angle):
    cx, cy = left + 32, top + 32
    c.fill_shape(disc(cx, cy, 29), rgb("#263247"), box=(left, top, left + 64, top + 64))
    c.fill_shape(disc(cx, cy, 27), rgb("#e8eef8"), box=(left, top, left + 64, top + 64))
    for k in range(4):
        a = angle + k * math.pi / 2
        tip = (cx + 23 * math.cos(a), cy + 23 * math.sin(a))
        side = (cx + 14 * math.cos(a + 0.55), cy + 14 * math.sin(a + 0.55))
        blade = [(cx, cy), side, tip]
        c.fill_shape(triangle(blade), rgb("#e8453c") if k % 2 == 0 else rgb("#f2b134"),
                     box=(left, top, left + 64, top + 64))
    c.fill_shape(disc(cx, cy, 5), rgb("#263247"), box=(left, top, left + 64, top + 64))


def triangle(points):
    (x0, y0), (x1, y1), (x2, y2) = points

    def inside(x, y):
        d0 = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
        d1 = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)
        d2 = (x0 - x2) * (y - y2) - (y0 - y2) * (x - x2)
        return (d0 >= 0 and d1 >= 0 and d2 >= 0) or (d0 <= 0 and d1 <= 0 and d2 <= 0)

    return inside


def lamp_frame(c, left, top, lit):
    cx, cy = left + 32, top + 30
    box = (left, top, left + 64, top + 64)
    if lit:
        c.fill_shape(disc(cx, cy, 30), lambda x, y: rgb("#fff3a0", max(0.0, 0.55 - math.hypot(x - cx, y - cy) / 60)),
                     box=box, samples=1)
    c.fill_shape(lambda x, y: left + 26 <= x <= left + 38 and top + 46 <= y <= top + 62, rgb("#4a4a52"), box=box)
    c.fill_shape(disc(cx, cy, 17), rgb("#2b2b30"), box=box)
    c.fill_shape(disc(cx, cy, 14), rgb("#ffd23f") if lit else rgb("#6b5a2a"), box=box)
    c.fill_shape(disc(cx - 5, cy - 5, 4), rgb("#ffffff", 0.8 if lit else 0.25), box=box)


def signal_sheet():
    w, h = 512, 128
    c = raster.Canvas(w, h)
    for k in range(8):
        fan_frame(c, 64 * k, 0, k * (math.pi / 2) / 8)
    lamp_frame(c, 0, 64, False)
    lamp_frame(c, 64, 64, True)
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


def wheel_sheet():
    w, h = 320, 40
    c = raster.Canvas(w, h)
    for k in range(8):
        left = 40 * k
        cx, cy = left + 20, 20
        box = (left, 0, left + 40, 40)
        c.fill_shape(disc(cx, cy, 19), rgb("#2d2d2d"), box=box)
        c.fill_shape(disc(cx, cy, 14), rgb("#b8bcc4"), box=box)
        for s in range(6):
            a = k * (math.pi / 3) / 8 + s * math.pi / 3
            c.fill_shape(thick_line((cx, cy), (cx + 14 * math.cos(a), cy + 14 * math.sin(a)), 1.6),
                         rgb("#5a5f68"), box=box)
        c.fill_shape(disc(cx, cy, 4), rgb("#d94c3d"), box=box)
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


def cart_body():
    w, h = 120, 48
    c = raster.Canvas(w, h)
    c.fill_shape(raster.rounded_rect(2, 4, w - 2, h - 6, 6),
                 lambda x, y: mix(rgb("#3f7fd1"), rgb("#1f4c8a"), y / h))
    c.fill_shape(lambda x, y: 2 <= x <= w - 2 and 4 <= y <= 10, rgb("#9cc3f2"))
    for x0 in (18, 50, 82):
        c.fill_shape(raster.rounded_rect(x0, 16, x0 + 20, 32, 3), rgb("#dfe9f7", 0.85))
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


def meter_frame():
    w, h = 220, 28
    c = raster.Canvas(w, h)
    outer = raster.rounded_rect(0, 0, w, h, 8)
    inner = raster.rounded_rect(5, 5, w - 5, h - 5, 4)
    c.fill_shape(outer, rgb("#20242c"))
    c.fill_shape(lambda x, y: outer(x, y) and not inner(x, y), rgb("#c9ced8"))
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


def meter_fill():
    w, h = 208, 16
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: True, lambda x, y: mix(rgb("#5fd35f"), rgb("#f2c230"), x / w) if (x + y) % 12 > 1
                 else rgb("#ffffff"), samples=1)
    return w, h, 3, c.to_bytes(3)


# Descriptions.

def plain_sprite(image, x, y, w, h, z):
    # A plain sprite converts its position but keeps its picture's size: the rectangle's
    # size is written as the picture's own, which converts to itself.
    return ('<Sprite type="sprite_base">\n'
            '    <ImageFilename>%s/%s</ImageFilename>\n' % (FOLDER, image) +
            '    <ImageRect x="%d" y="%d" w="%d" h="%d"/>\n' % (design(x, SCALE_X), design(y, SCALE_Y), w, h) +
            '    <Z>%d</Z>\n</Sprite>\n' % z)


def frame_element(rect, length, indent):
    return ('%s<Frame type="frame_rect">\n' % indent + rect_element("Rect", design_rect(*rect), indent + "    ") +
            '%s    <FrameLength>%d</FrameLength>\n%s</Frame>\n' % (indent, length, indent))


def animated_sprite(image, place, z, current, animations, indent=""):
    x, y, w, h = place
    text = ('%s<Sprite type="sprite_animated">\n' % indent +
            '%s    <ImageFilename>%s/%s</ImageFilename>\n' % (indent, FOLDER, image) +
            rect_element("ImageRect", design_rect(x, y, w, h), indent + "    ") +
            '%s    <Z>%d</Z>\n' % (indent, z) +
            '%s    <CurrentAnimation>%s</CurrentAnimation>\n' % (indent, current))
    for name, loop, frames, length in animations:
        text += '%s    <Animation name="%s" loop="%d">\n' % (indent, name, loop)
        for rect in frames:
            text += frame_element(rect, length, indent + "        ")
        text += '%s    </Animation>\n' % indent
    return text + '%s</Sprite>\n' % indent


def signal_description():
    spin = [(64 * k, 0, 64, 64) for k in range(8)]
    blink = [(0, 64, 64, 64), (64, 64, 64, 64)]
    return animated_sprite("signal.png", (600, 190, 64, 64), 80, "spin",
                           [("spin", 1, spin, 70), ("blink", 1, blink, 350)])


def cart_description():
    # Member offsets are screen pixels from the collection's corner to each member's centre.
    wheel_frames = [(40 * k, 0, 40, 40) for k in range(8)]
    wheel = [("roll", 1, wheel_frames, 60)]
    members = [
        ('<Sprite type="sprite_base">\n'
         '            <ImageFilename>%s/cart_body.png</ImageFilename>\n' % FOLDER +
         '            <ImageRect x="0" y="0" w="120" h="48"/>\n'
         '            <Z>60</Z>\n        </Sprite>\n', (60, 24)),
        (animated_sprite("wheel.png", (5, 28, 40, 40), 55, "roll", wheel, "        ").lstrip(), (25, 48)),
        (animated_sprite("wheel.png", (75, 28, 40, 40), 55, "roll", wheel, "        ").lstrip(), (95, 48)),
    ]
    text = '<Sprite type="sprite_collection">\n'
    for sprite, (ox, oy) in members:
        text += '    <SpriteEntry>\n        %s' % sprite
        text += '        <CenterPos x="%d" y="%d"/>\n    </SpriteEntry>\n' % (ox, oy)
    return text + '</Sprite>\n'


def meter_description():
    return ('<Sprite type="sprite_slider">\n'
            '    <BottomRect x="560" y="420" w="220" h="28"/>\n'
            '    <TopRect x="566" y="426" w="208" h="16"/>\n'
            '    <TopSprite>%s/meter_fill.png</TopSprite>\n' % FOLDER +
            '    <BottomSprite>%s/meter_frame.png</BottomSprite>\n' % FOLDER +
            '    <Value>0.5</Value>\n</Sprite>\n')


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    pictures = [("backdrop.png", backdrop()), ("crate.png", crate()), ("signal.png", signal_sheet()),
                ("wheel.png", wheel_sheet()), ("cart_body.png", cart_body()), ("meter_frame.png", meter_frame()),
                ("meter_fill.png", meter_fill())]
    for name, (w, h, channels, pixels) in pictures:
        path = os.path.join(ROOT, FOLDER, name)
        pngfile.write_png(path, w, h, pixels, channels)
        if pngfile.read_png(path) != (w, h, channels, pixels):
            sys.exit("self-check failed: %s does not read back" % name)
        print("%s/%s: %d x %d, %d channels" % (FOLDER, name, w, h, channels))
    descriptions = [("backdrop.xml", plain_sprite("backdrop.png", 0, 0, 800, 480, 1000)),
                    ("crate.xml", plain_sprite("crate.png", 90, 300, 80, 80, 90)),
                    ("signal.xml", signal_description()),
                    ("cart.xml", cart_description()),
                    ("meter.xml", meter_description())]
    for name, text in descriptions:
        with open(os.path.join(ROOT, FOLDER, name), "w") as f:
            f.write(text)
        print("%s/%s" % (FOLDER, name))


if __name__ == "__main__":
    main()
