#!/usr/bin/env python3
"""Generates the loading screen: data/gfx/etc/loading.png, loading-ru.png and bar.png.

The screen shows the loading picture centred horizontally with its top 100 pixels above
the bottom of the screen, so the picture is at most 100 pixels high. The bar is drawn
over it at (8, 64) relative to the picture, cut to the loading percentage from the left,
so the bar is at most 36 pixels high and the picture reserves a trough of the bar's size
at that place. Both images are loaded with magenta as the colour key: they are written as
RGB, magenta where they are transparent (the rounded corners), and their antialiased
edges are flattened over black, which is what the screen shows around the picture.

Run from the repository root:  python3 tools/datagen/make_loading_images.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx/etc"

PICTURE_W, PICTURE_H = 400, 100
BAR_X, BAR_Y = 8, 64  # where the screen draws the bar, relative to the picture
BAR_W, BAR_H = PICTURE_W - 2 * BAR_X, 24
TITLE_EM, TITLE_BASELINE = 30, 50

PICTURES = [("loading.png", "Loading..."), ("loading-ru.png", "Загрузка...")]


def draw_picture(title):
    c = raster.Canvas(PICTURE_W, PICTURE_H)
    top, bottom = rgb("#34405a"), rgb("#1b2130")
    c.fill_shape(raster.rounded_rect(0, 0, PICTURE_W, PICTURE_H, 14),
                 lambda x, y: mix(top, bottom, y / PICTURE_H))
    border = raster.rounded_rect(0, 0, PICTURE_W, PICTURE_H, 14)
    inner = raster.rounded_rect(2, 2, PICTURE_W - 2, PICTURE_H - 2, 12)
    c.fill_shape(lambda x, y: border(x, y) and not inner(x, y), rgb("#7d8fb8"))
    trough = raster.rounded_rect(BAR_X - 2, BAR_Y - 2, BAR_X + BAR_W + 2, BAR_Y + BAR_H + 2, 6)
    c.fill_shape(trough, rgb("#8a9bc2"), box=(BAR_X - 3, BAR_Y - 3, BAR_X + BAR_W + 3, BAR_Y + BAR_H + 3))
    c.fill_shape(raster.rounded_rect(BAR_X - 1, BAR_Y - 1, BAR_X + BAR_W + 1, BAR_Y + BAR_H + 1, 5),
                 rgb("#0c0f16"), box=(BAR_X - 2, BAR_Y - 2, BAR_X + BAR_W + 2, BAR_Y + BAR_H + 2))
    w, h, cov = raster.render_trimmed(raster.SANS_BOLD, TITLE_EM, title)
    left, text_top = (PICTURE_W - w) // 2, TITLE_BASELINE - h
    c.draw_coverage(cov, w, left + 2, text_top + 2, rgb("#000000", 0.6))  # drop shadow
    c.draw_coverage(cov, w, left, text_top, rgb("#fff4d6"))
    return c.to_bytes(3, key=raster.MAGENTA)


def draw_bar():
    c = raster.Canvas(BAR_W, BAR_H)
    light, dark = rgb("#ffe27a"), rgb("#ef7d1a")

    def shade(x, y):
        t = y / (BAR_H - 1)
        base = mix(light, dark, t * 1.2)
        if (x + y) // 8 % 2 == 0:  # slanted stripes keep a growing bar visibly moving
            base = mix(base, rgb("#ffffff"), 0.18)
        if 2 <= y <= 6:
            base = mix(base, rgb("#ffffff"), 0.35)
        return base

    c.fill_shape(raster.rounded_rect(0, 0, BAR_W, BAR_H, 6), shade)
    return c.to_bytes(3, key=raster.MAGENTA)


def main():
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    outputs = [(name, PICTURE_W, PICTURE_H, draw_picture(title)) for name, title in PICTURES]
    outputs.append(("bar.png", BAR_W, BAR_H, draw_bar()))
    for name, w, h, pixels in outputs:
        path = os.path.join(ROOT, FOLDER, name)
        pngfile.write_png(path, w, h, pixels, 3)
        if pngfile.read_png(path) != (w, h, 3, pixels):
            sys.exit("self-check failed: %s does not read back" % name)
    if PICTURE_H > 100 or BAR_H > 36 or BAR_X + BAR_W > PICTURE_W or BAR_Y + BAR_H > PICTURE_H:
        sys.exit("self-check failed: the bar does not fit the picture")
    print("loading pictures %d x %d, bar %d x %d; self-check passed" % (PICTURE_W, PICTURE_H, BAR_W, BAR_H))


if __name__ == "__main__":
    main()
