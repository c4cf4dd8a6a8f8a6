#!/usr/bin/env python3
"""Generates the pictures and sprite descriptions of the widget demonstration under
data/gfx/widgets/.

Pictures (RGBA; fully transparent pixels are magenta with alpha 0):
- window.png: 400 x 260 panel with a title bar and a 3-pixel border, the window's own size
  on screen (the engine scales it when the window is resized).
- button.png: 160 x 120 sheet of three 160 x 40 frames stacked: normal, under the pointer,
  pressed; each labelled "Lamp on/off".
- checkbox.png: 200 x 64 sheet of two 200 x 32 frames: unchecked and checked, labelled
  "Blink".
- lamp.png: 40 x 80 sheet of two 40 x 40 frames: off and on.
- field.png: 300 x 36 dark background of the text field (the glyphs are white); caret.png: 6 x 36, a 2-pixel bar
  4 pixels in from its left edge, the field's text margin (the field puts the caret's left
  edge where the text before it ends, measured from the field's own left edge).

Descriptions (animated sprites whose animations are named after the widget events):
- button.xml: "mouse_out", "mouse_over", "mouse_button_down", "mouse_button_up".
- checkbox.xml: "check_false", "check_true".
- lamp.xml: "off", "on" and "blink".
- field.xml: the text field's text sprite (small font, left aligned) over field.png.

Frames are planned in screen pixels and written in the 1024 x 768 design space as the
smallest design value that converts back exactly (x * 781 / 1000, y * 625 / 1000); the
widgets are made with the same design sizes, so a widget and its sprite agree to the pixel
and the engine never scales a frame sheet.

Run from the repository root:  python3 tools/datagen/make_widget_demo.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx/widgets"
SCALE_X, SCALE_Y = 781, 625
LABEL_FONT = raster.SANS_BOLD


def design(pixels, scale):
    """The smallest design value whose conversion truncates to `pixels`."""
    value = -(-pixels * 1000 // scale)
    if value * scale // 1000 != pixels:
        sys.exit("self-check failed: %d pixels have no design value at %d/1000" % (pixels, scale))
    return value


def design_rect(x, y, w, h):
    return design(x, SCALE_X), design(y, SCALE_Y), design(w, SCALE_X), design(h, SCALE_Y)


def label(canvas, text, size, left, top, width, height, colour, centred=True):
    """Writes the text vertically centred in the box, centred or from its left edge."""
    w, h, coverage = raster.render_trimmed(LABEL_FONT, size, text)
    x = left + (width - w) // 2 if centred else left
    canvas.draw_coverage(coverage, w, x, top + (height - h) // 2, colour)


# Pictures.

def window():
    w, h = 400, 260
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: True, lambda x, y: mix(rgb("#f4f1ea"), rgb("#dcd6c8"), y / h), samples=1)
    c.fill_shape(lambda x, y: 3 <= x < w - 3 and 3 <= y < 30, lambda x, y: mix(rgb("#3b6fb6"), rgb("#24528f"), y / 30),
                 samples=1)
    border = rgb("#1d3557")
    c.fill_shape(lambda x, y: x < 3 or x >= w - 3 or y < 3 or y >= h - 3, border, samples=1)
    # Grips in the corners hint that the border resizes the window.
    for gx, gy in [(w - 14, h - 14)]:
        for k in range(3):
            c.fill_shape(lambda x, y, k=k: gx + 4 * k <= x < gx + 4 * k + 2 and gy + 8 - 4 * k <= y < gy + 10,
                         rgb("#8a8474"), samples=1)
    label(c, "Widget demonstration", 15, 12, 3, w, 27, rgb("#ffffff"), centred=False)
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


def button_sheet():
    w, h = 160, 40
    c = raster.Canvas(w, 3 * h)
    looks = [("#4f9d69", "#2f6b43", 0), ("#66c285", "#3d8a56", 0), ("#2f6b43", "#1f4a2d", 2)]
    for k, (top, low, sink) in enumerate(looks):
        y0 = k * h
        c.fill_shape(raster.rounded_rect(0, y0, w, y0 + h, 8), rgb("#1b3b26"))
        c.fill_shape(raster.rounded_rect(2, y0 + 2, w - 2, y0 + h - 2, 6),
                     lambda x, y, y0=y0, top=top, low=low: mix(rgb(top), rgb(low), (y - y0) / h))
        label(c, "Lamp on/off", 16, sink, y0 + sink, w, h, rgb("#ffffff"))
    return w, 3 * h, 4, c.to_bytes(4, key=raster.MAGENTA)


def checkbox_sheet():
    w, h = 200, 32
    c = raster.Canvas(w, 2 * h)
    for k in range(2):
        y0 = k * h
        c.fill_shape(raster.rounded_rect(2, y0 + 3, 28, y0 + 29, 4), rgb("#1d3557"))
        c.fill_shape(raster.rounded_rect(4, y0 + 5, 26, y0 + 27, 3), rgb("#ffffff"))
        if k == 1:
            tick = [((8, y0 + 16), (13, y0 + 22)), ((13, y0 + 22), (23, y0 + 9))]
            for a, b in tick:
                c.fill_shape(thick_line(a, b, 2.2), rgb("#2f8f4e"), box=(4, y0 + 5, 27, y0 + 28))
        label(c, "Blink", 17, 38, y0, w, h, rgb("#1d3557"), centred=False)
    return w, 2 * h, 4, c.to_bytes(4, key=raster.MAGENTA)


def thick_line(a, b, half_width):
    (ax, ay), (bx, by) = a, b
    length2 = max((bx - ax) ** 2 + (by - ay) ** 2, 1e-9)

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        return (x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2 <= half_width ** 2

    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def lamp_sheet():
    size = 40
    c = raster.Canvas(size, 2 * size)
    for k, (ring, glass) in enumerate([("#3a3a40", "#6b5a2a"), ("#3a3a40", "#ffd23f")]):
        cx, cy = 20, k * size + 20
        c.fill_shape(disc(cx, cy, 18), rgb(ring))
        c.fill_shape(disc(cx, cy, 15), rgb(glass))
        c.fill_shape(disc(cx - 5, cy - 5, 4), rgb("#ffffff", 0.8 if k else 0.25))
    return size, 2 * size, 4, c.to_bytes(4, key=raster.MAGENTA)


def field():
    # Dark, since the fonts' glyphs are white.
    w, h = 300, 36
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: True, rgb("#8a8474"), samples=1)
    c.fill_shape(lambda x, y: 2 <= x < w - 1 and 2 <= y < h - 1,
                 lambda x, y: mix(rgb("#1d2f4a"), rgb("#2b4468"), y / h), samples=1)
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


TEXT_MARGIN = 4


def caret():
    w, h = TEXT_MARGIN + 2, 36
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: x >= TEXT_MARGIN and 6 <= y < h - 6, rgb("#ffd23f"), samples=1)
    return w, h, 4, c.to_bytes(4, key=raster.MAGENTA)


# Descriptions.

def frame_element(rect, indent):
    x, y, w, h = design_rect(*rect)
    return ('%s<Frame type="frame_rect">\n' % indent +
            '%s    <Rect x="%d" y="%d" w="%d" h="%d"/>\n' % (indent, x, y, w, h) +
            '%s    <FrameLength>%d</FrameLength>\n%s</Frame>\n' % (indent, 300, indent))


def animated_sprite(image, size, current, animations):
    """animations: (name, loop, frame rectangles in screen pixels)."""
    w, h = size
    text = ('<Sprite type="sprite_animated">\n'
            '    <ImageFilename>%s/%s</ImageFilename>\n' % (FOLDER, image) +
            '    <ImageRect x="0" y="0" w="%d" h="%d"/>\n' % (design(w, SCALE_X), design(h, SCALE_Y)) +
            '    <CurrentAnimation>%s</CurrentAnimation>\n' % current)
    for name, loop, frames in animations:
        text += '    <Animation name="%s" loop="%d">\n' % (name, loop)
        for rect in frames:
            text += frame_element(rect, "        ")
        text += '    </Animation>\n'
    return text + '</Sprite>\n'


def button_description():
    normal, over, pressed = [(0, 40 * k, 160, 40) for k in range(3)]
    return animated_sprite("button.png", (160, 40), "mouse_out",
                           [("mouse_out", 0, [normal]), ("mouse_over", 0, [over]),
                            ("mouse_button_down", 0, [pressed]), ("mouse_button_up", 0, [over])])


def checkbox_description():
    unchecked, checked = [(0, 32 * k, 200, 32) for k in range(2)]
    return animated_sprite("checkbox.png", (200, 32), "check_false",
                           [("check_false", 0, [unchecked]), ("check_true", 0, [checked])])


def lamp_description():
    off, on = [(0, 40 * k, 40, 40) for k in range(2)]
    return animated_sprite("lamp.png", (40, 40), "off",
                           [("off", 0, [off]), ("on", 0, [on]), ("blink", 1, [on, off])])


def field_description():
    # The text starts at the margin the caret picture leaves, and 8 pixels down so that the
    # small font's 21-pixel lines sit in the middle of the 36-pixel field.
    return ('<Sprite type="sprite_text">\n'
            '    <ImageRect x="0" y="0" w="%d" h="%d"/>\n' % (design(300, SCALE_X), design(36, SCALE_Y)) +
            '    <FontRect x="%d" y="%d" w="%d" h="%d"/>\n' % design_rect(TEXT_MARGIN, 8, 300 - 2 * TEXT_MARGIN, 24) +
            '    <BackdropFile>%s/field.png</BackdropFile>\n' % FOLDER +
            '    <FontFile>data/gfx/fonts/skribo_small.ogf</FontFile>\n'
            '    <FontAlignment>left</FontAlignment>\n'
            '</Sprite>\n')


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    pictures = [("window.png", window()), ("button.png", button_sheet()), ("checkbox.png", checkbox_sheet()),
                ("lamp.png", lamp_sheet()), ("field.png", field()), ("caret.png", caret())]
    for name, (w, h, channels, pixels) in pictures:
        path = os.path.join(ROOT, FOLDER, name)
        pngfile.write_png(path, w, h, pixels, channels)
        if pngfile.read_png(path) != (w, h, channels, pixels):
            sys.exit("self-check failed: %s does not read back" % name)
        print("%s/%s: %d x %d, %d channels" % (FOLDER, name, w, h, channels))
    descriptions = [("button.xml", button_description()), ("checkbox.xml", checkbox_description()),
                    ("lamp.xml", lamp_description()), ("field.xml", field_description())]
    for name, text in descriptions:
        with open(os.path.join(ROOT, FOLDER, name), "w") as f:
            f.write(text)
        print("%s/%s" % (FOLDER, name))


if __name__ == "__main__":
    main()
