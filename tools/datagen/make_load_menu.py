#!/usr/bin/env python3
"""Generates the pictures and sprite descriptions of the developer's load menu under
data/gfx/ui/ (the row of numbered level buttons; see make_popups.py for the conventions).

- loadmenu_background.xml/.png: the whole screen (799 x 480, what the 1024 x 768 design
  rectangle converts to): a dark slate board with the title "LOAD LEVEL", a hint line, and a
  sunken track under the row of level buttons.
- loadmenu_prev_button.xml/.png and loadmenu_next_button.xml/.png: round orange buttons with
  a white arrow, three frames each (normal, under the pointer, pressed).
- loadmenu_exit_button.xml/.png: a round red button with a left arrow over "BACK", three frames.
- loadmenu_levelnum.xml with loadmenu_tile.xml/.png: a level button is a text sprite in the
  big bold font (the game writes the level's number) over a tile of three frames.

Run from the repository root:  python3 tools/datagen/make_load_menu.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_popups  # noqa: E402
import pngfile  # noqa: E402
import raster  # noqa: E402
from make_popups import BUTTON_ANIMATIONS, FOLDER, ROOT, animated_sprite, screen_size, text_sprite  # noqa: E402
from raster import mix, rgb  # noqa: E402

BIG = "skribo"

ORANGE = [("#ffb347", "#de6f17"), ("#ffc970", "#ee8a2c"), ("#c85f12", "#a34a0c")], "#6b3208"
RED = [("#f26d5b", "#b8321f"), ("#ff8a78", "#cc4430"), ("#9c2a1a", "#7a1f12")], "#4a120a"
TILE = [("#3f6fb0", "#22497f"), ("#5a8ad0", "#2f5c99"), ("#1d3f6d", "#142e52")], "#0a1426"


def board(size, track_top, track_bottom):
    w, h = size
    c = raster.Canvas(w, h)
    c.fill_shape(lambda x, y: True, lambda x, y: mix(rgb("#22303f"), rgb("#0f1720"), y / h), samples=1)
    # A faint grid, as on a drawing board.
    c.fill_shape(lambda x, y: int(x) % 40 == 0 or int(y) % 40 == 0, rgb("#ffffff", 0.04), samples=1)
    c.fill_shape(raster.rounded_rect(0, track_top, w, track_bottom, 0), rgb("#000000", 0.35))
    c.fill_shape(lambda x, y: track_top <= y < track_top + 2 or track_bottom - 2 <= y < track_bottom,
                 rgb("#f0cf7a", 0.55), samples=1)
    title_w, title_h, title = raster.render_trimmed(raster.SANS_BOLD, 34, "LOAD LEVEL")
    c.draw_coverage(title, title_w, (w - title_w) // 2 + 2, 70 + 2, rgb("#000000", 0.6))
    c.draw_coverage(title, title_w, (w - title_w) // 2, 70, rgb("#f0cf7a"))
    hint_w, _, hint = raster.render_trimmed(raster.SANS, 15, "Pick a level to play it at once; the arrows move the row.")
    c.draw_coverage(hint, hint_w, (w - hint_w) // 2, 124, rgb("#c9d6e6"))
    return c


def round_sheet(size, style, glyph):
    """Three frames of a round button; glyph(canvas, cx, cy, r) draws its white sign."""
    looks, edge = style
    w, h = size
    c = raster.Canvas(w, 3 * h)
    r = min(w, h) / 2.0 - 1
    for k, (top, low) in enumerate(looks):
        cx, cy = w / 2.0, k * h + h / 2.0
        c.fill_shape(raster.disc(cx, cy, r), rgb(edge), box=(0, k * h, w, (k + 1) * h))
        c.fill_shape(raster.disc(cx, cy, r - 2), lambda x, y, y0=k * h, top=top, low=low:
                     mix(rgb(top), rgb(low), (y - y0) / h), box=(0, k * h, w, (k + 1) * h))
        if k != 2:
            c.fill_shape(lambda x, y, cx=cx, cy=cy: (x - cx) ** 2 + (y - cy + r * 0.35) ** 2 <= (r * 0.6) ** 2,
                         rgb("#ffffff", 0.2), box=(0, k * h, w, (k + 1) * h))
        glyph(c, cx, cy, r)
    return c


def arrow(direction):
    def draw(c, cx, cy, r):
        s = r * 0.45 * direction
        tip, back = (cx + s, cy), (cx - s * 0.6, cy)
        for a, b in [(back, tip), ((cx + s * 0.1, cy - abs(s) * 0.75), tip), ((cx + s * 0.1, cy + abs(s) * 0.75), tip)]:
            c.fill_shape(raster.thick_line(a, b, max(2.0, r * 0.11)), rgb("#ffffff"),
                         box=(int(cx - r), int(cy - r), int(cx + r) + 1, int(cy + r) + 1))
    return draw


def back_sign(c, cx, cy, r):
    """A left arrow over the word BACK."""
    arrow(-1)(c, cx, cy - r * 0.18, r * 0.8)
    w, h, cov = raster.render_trimmed(raster.SANS_BOLD, 13, "BACK")
    c.draw_coverage(cov, w, int(cx - w / 2), int(cy + r * 0.28), rgb("#ffffff"))


def tile_sheet(size):
    looks, edge = TILE
    w, h = size
    c = raster.Canvas(w, 3 * h)
    for k, (top, low) in enumerate(looks):
        y0 = k * h
        c.fill_shape(raster.rounded_rect(2, y0 + 2, w - 2, y0 + h - 2, 10), rgb(edge))
        c.fill_shape(raster.rounded_rect(4, y0 + 4, w - 4, y0 + h - 4, 8),
                     lambda x, y, y0=y0, top=top, low=low: mix(rgb(top), rgb(low), (y - y0) / h))
        c.fill_shape(raster.rounded_rect(6, y0 + 6, w - 6, y0 + h * 0.45, 6), rgb("#ffffff", 0.15))
        # A small star under the number: these are levels.
        cx, cy = w / 2.0, y0 + h - 15
        star = [(cx + (7 if i % 2 == 0 else 3) * math.sin(i * math.pi / 5),
                 cy - (7 if i % 2 == 0 else 3) * math.cos(i * math.pi / 5)) for i in range(10)]
        c.fill_shape(polygon(star), rgb("#f0cf7a", 0.9), box=(int(cx - 8), int(cy - 8), int(cx + 9), int(cy + 9)))
    return c


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def main():
    fonts = make_popups.Fonts((BIG,))
    pictures, descriptions = {}, {}

    screen = screen_size(1024, 768)
    row_top, row_h = screen_size(0, 603)[1], screen_size(0, 125)[1]
    pictures["loadmenu_background.png"] = board(screen, row_top - 10, row_top + row_h + 10)
    descriptions["loadmenu_background.xml"] = make_popups.plain_sprite("loadmenu_background.png", screen)

    arrows = screen_size(60, 86)
    for name, direction in [("loadmenu_prev_button", -1), ("loadmenu_next_button", 1)]:
        pictures[name + ".png"] = round_sheet(arrows, ORANGE, arrow(direction))
        descriptions[name + ".xml"] = animated_sprite(name + ".png", arrows, BUTTON_ANIMATIONS, "mouse_out")
    exit_size = screen_size(143, 132)
    pictures["loadmenu_exit_button.png"] = round_sheet(exit_size, RED, back_sign)
    descriptions["loadmenu_exit_button.xml"] = animated_sprite("loadmenu_exit_button.png", exit_size,
                                                               BUTTON_ANIMATIONS, "mouse_out")
    tile = screen_size(112, 125)
    pictures["loadmenu_tile.png"] = tile_sheet(tile)
    descriptions["loadmenu_tile.xml"] = animated_sprite("loadmenu_tile.png", tile, BUTTON_ANIMATIONS, "mouse_out")
    # The big font's 32-pixel line, above the star; up to four digits fit the tile.
    number_rect = (4, 14, tile[0] - 8, fonts.line_height(BIG))
    make_popups.check_fits(fonts, "loadmenu_levelnum.xml", BIG, number_rect, "9999")
    descriptions["loadmenu_levelnum.xml"] = text_sprite(tile, BIG, "center", number_rect, "loadmenu_tile.xml")

    for name, canvas in sorted(pictures.items()):
        path = os.path.join(ROOT, FOLDER, name)
        pixels = canvas.to_bytes(4, key=raster.MAGENTA)
        pngfile.write_png(path, canvas.width, canvas.height, pixels, 4)
        if pngfile.read_png(path) != (canvas.width, canvas.height, 4, pixels):
            sys.exit("self-check failed: %s does not read back" % name)
        print("%s/%s: %d x %d" % (FOLDER, name, canvas.width, canvas.height))
    for name, text in sorted(descriptions.items()):
        with open(os.path.join(ROOT, FOLDER, name), "w", newline="\n") as f:
            f.write(text)
        print("%s/%s" % (FOLDER, name))


if __name__ == "__main__":
    main()
