#!/usr/bin/env python3
"""Generates the developer console window's input line under data/gui/ (the window's own
picture, background.png, comes from make_test_images.py).

- text_input.xml: the input line's text sprite: the built-in font (8 x 15 glyphs, no layout),
  its text starting TEXT_LEFT pixels in and TEXT_TOP pixels down, so that the 15-pixel line
  sits in the middle of the 20-pixel input line; no backdrop (the window's picture shows
  through).
- text_cursor.png: the caret, TEXT_LEFT + 2 pixels wide and as high as the input line: a
  2-pixel bar TEXT_LEFT pixels in (the field puts the caret's left edge where the text before
  it ends, measured from the field's own left edge), as high as the font's glyphs.

The input line is 312 x 20 screen pixels (its window is 312 x 125); sizes are written in the
1024 x 768 design space as the smallest design value that converts back exactly.

Run from the repository root:  python3 tools/datagen/make_dev_console.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gui"
SCALE_X, SCALE_Y = 781, 625
LINE_WIDTH, LINE_HEIGHT = 312, 20
GLYPH_HEIGHT = 15
TEXT_LEFT = 4
TEXT_TOP = (LINE_HEIGHT - GLYPH_HEIGHT) // 2
BUILTIN_FONT = "nothing"


def design(pixels, scale):
    """The smallest design value whose conversion truncates to `pixels`."""
    value = -(-pixels * 1000 // scale)
    if value * scale // 1000 != pixels:
        sys.exit("self-check failed: %d pixels have no design value at %d/1000" % (pixels, scale))
    return value


def text_input_description():
    w, h = design(LINE_WIDTH, SCALE_X), design(LINE_HEIGHT, SCALE_Y)
    # The start position is in screen pixels: only rectangles are converted from the design space.
    return ('<Sprite type="sprite_text">\n'
            '    <ImageRect x="0" y="0" w="%d" h="%d"/>\n' % (w, h) +
            '    <FontStartPosition x="%d" y="%d"/>\n' % (TEXT_LEFT, TEXT_TOP) +
            '    <FontRect x="0" y="0" w="%d" h="%d"/>\n' % (w, h) +
            '    <FontFile>%s</FontFile>\n' % BUILTIN_FONT +
            '</Sprite>\n')


def text_cursor():
    w, h = TEXT_LEFT + 2, LINE_HEIGHT
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: x >= TEXT_LEFT and TEXT_TOP <= y < TEXT_TOP + GLYPH_HEIGHT, rgb("#ffd23f"),
                 samples=1)
    return w, h, c.to_bytes(4, key=raster.MAGENTA)


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    w, h, pixels = text_cursor()
    path = os.path.join(ROOT, FOLDER, "text_cursor.png")
    pngfile.write_png(path, w, h, pixels, 4)
    if pngfile.read_png(path) != (w, h, 4, pixels):
        sys.exit("self-check failed: text_cursor.png does not read back")
    print("%s/text_cursor.png: %d x %d RGBA" % (FOLDER, w, h))
    with open(os.path.join(ROOT, FOLDER, "text_input.xml"), "w") as f:
        f.write(text_input_description())
    print("%s/text_input.xml" % FOLDER)


if __name__ == "__main__":
    main()
