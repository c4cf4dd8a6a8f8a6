#!/usr/bin/env python3
"""Generates the drawing tool's button under data/gfx/ui/ (the kick bar comes from make_ropes.py).

- ui/drawing_ui_button.png: 200 x 50, four 50 x 50 frames side by side, a paper card with
  the tool it selects: pen, pin, rope, eraser (the draw cursor's own tool pictures, from
  make_cursors.py), drawn on the card's centre.
- ui/drawing_ui_button.xml: an animated sprite whose animations "pen", "pin", "rope" and
  "erase" show those frames (the names the gameplay core cycles through), plus empty
  "mouse_down" and "mouse_up" so a press keeps the tool shown. The button widget's rectangle
  (65 x 80 in the design space) is 50 x 50 screen pixels.
Rectangles are planned in screen pixels and written as the smallest design values that
convert back exactly.

Run from the repository root:  python3 tools/datagen/make_drawing_ui.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_cursors  # noqa: E402
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import design_rect, rgb  # noqa: E402

ROOT = make_cursors.ROOT
FRAME = 50
TOOLS = [("pen", make_cursors.pen), ("pin", make_cursors.pin), ("rope", make_cursors.rope),
         ("erase", make_cursors.eraser)]


def rect_element(name, rect, indent):
    x, y, w, h = design_rect(*rect)
    return '%s<%s x="%d" y="%d" w="%d" h="%d"/>\n' % (indent, name, x, y, w, h)


def button_sheet():
    sheet = raster.Canvas(FRAME * len(TOOLS), FRAME)
    for k, (_, draw) in enumerate(TOOLS):
        left = k * FRAME
        sheet.fill_shape(raster.rounded_rect(left + 2, 2, left + FRAME - 2, FRAME - 2, 8), make_cursors.OUTLINE)
        sheet.fill_shape(raster.rounded_rect(left + 3.5, 3.5, left + FRAME - 3.5, FRAME - 3.5, 7), rgb("#f7f1e3"))
        icon = raster.Canvas(make_cursors.TOOL, make_cursors.TOOL)
        draw(icon, 0)
        offset = (FRAME - make_cursors.TOOL) // 2
        for y in range(icon.height):
            for x in range(icon.width):
                r, g, b, a = icon.px[y * icon.width + x]
                sheet.blend(left + offset + x, offset + y, (r, g, b, 1.0), a)
    return sheet


def button_description():
    text = ('<Sprite type="sprite_animated">\n'
            '    <ImageFilename>data/gfx/ui/drawing_ui_button.png</ImageFilename>\n' +
            rect_element("ImageRect", (0, 0, FRAME, FRAME), "    ") +
            '    <CurrentAnimation>pen</CurrentAnimation>\n')
    for k, (name, _) in enumerate(TOOLS):
        text += ('    <Animation name="%s" loop="0">\n        <Frame type="frame_rect">\n' % name +
                 rect_element("Rect", (k * FRAME, 0, FRAME, FRAME), "            ") +
                 '            <FrameLength>300</FrameLength>\n        </Frame>\n    </Animation>\n')
    text += '    <Animation name="mouse_down" loop="0"/>\n    <Animation name="mouse_up" loop="0"/>\n'
    return text + '</Sprite>\n'


def write_png(name, canvas, w, h):
    pixels = canvas.to_bytes(4, key=raster.MAGENTA)
    path = os.path.join(ROOT, "data/gfx", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pngfile.write_png(path, w, h, pixels, 4)
    if pngfile.read_png(path) != (w, h, 4, bytes(pixels)):
        sys.exit("self-check failed: %s does not read back" % name)
    print("data/gfx/%s: %d x %d RGBA" % (name, w, h))


def write_text(name, text):
    with open(os.path.join(ROOT, "data/gfx", name), "w") as f:
        f.write(text)
    print("data/gfx/%s" % name)


def main():
    sheet = button_sheet()
    for k in range(len(TOOLS)):
        centre = sheet.px[(FRAME // 2) * sheet.width + k * FRAME + FRAME // 2]
        if centre[3] < 0.99:
            sys.exit("self-check failed: button frame %d is not opaque at its centre" % k)
    write_png("ui/drawing_ui_button.png", sheet, sheet.width, sheet.height)
    write_text("ui/drawing_ui_button.xml", button_description())


if __name__ == "__main__":
    main()
