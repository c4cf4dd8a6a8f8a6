#!/usr/bin/env python3
"""Generates the game's bitmap fonts: data/gfx/fonts/<name>.ogf and <name>.png.

A font is a grid image of glyph cells plus a ".ogf" description: fields separated by ";"
(magic "OGF", columns, rows, cell width and height in 1024 x 768 design pixels, character
count, tint colour, the characters in grid order, two decimal digits per character giving
its width in 64ths of a cell, and the image name). The loader scales the design cell to
the 800 x 480 screen with the integer factors 781/1000 and 625/1000; the image is drawn at
exactly columns x rows scaled cells, so the glyph rectangles it measures on the image
match the cells and it is never resampled.

Glyphs are printable ASCII (32-126) followed by the printable Latin-1 characters (160-255:
the accented letters of French, German, Swedish, Spanish and the rest, and their signs), in
DejaVu Sans, white with antialiased alpha, each left-aligned in its cell with its baseline a
fixed height above the cell bottom (glyphs stand on the bottom of the text line). A width is
the glyph's advance from the font's own metrics, so text set from the description keeps the
font's spacing.

The game indexes a font's glyphs by byte and reads a character's code (0-255) as that byte,
so the description is written in Latin-1: each character of the list is the one byte of its
code ("e acute" is the byte 0xE9). Letters past 255 (Cyrillic, Greek, Chinese) cannot share
that table and have no glyph.

Run from the repository root:  python3 tools/datagen/make_ogf_fonts.py [--preview dir]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FONT_FOLDER = "data/gfx/fonts"
# ASCII first, so its glyphs keep their cells; the Latin-1 ones follow them in the grid.
CHARACTERS = "".join(chr(c) for c in list(range(32, 127)) + list(range(160, 256)))
# The description's encoding: one byte per character, the byte being its code.
ENCODING = "latin-1"
COLUMNS = 16
WHITE = "255,255,255"

# name, TrueType file, design cell (1024 x 768 pixels), em size in screen pixels
FONTS = [
    ("skribo", raster.SANS_BOLD, (34, 52), 23),
    ("skribo_small", raster.SANS, (21, 32), 15),
    # Labels, fields and buttons of the pop-up windows: 13-pixel lines.
    ("skribo_tiny", raster.SANS, (16, 21), 11),
    ("skribo_tiny_bold", raster.SANS_BOLD, (17, 21), 11),
]


def scaled_cell(design):
    return design[0] * 781 // 1000, design[1] * 625 // 1000


def build_font(name, font_file, design, em):
    metrics = raster.FontMetrics(font_file)
    cell_w, cell_h = scaled_cell(design)
    rows = math.ceil(len(CHARACTERS) / COLUMNS)
    baseline = cell_h - math.ceil(metrics.descent * em)
    # Each glyph is drawn in a cell twice as wide and cut to its own cell, so an overhang
    # is clipped rather than bleeding into the neighbouring glyph.
    pitch = 2 * cell_w
    strip_w = pitch * len(CHARACTERS)
    items = [(i * pitch, baseline, ch) for i, ch in enumerate(CHARACTERS)]
    strip = raster.render_coverage(font_file, em, strip_w, cell_h, items)
    width, height = COLUMNS * cell_w, rows * cell_h
    pixels = bytearray(b"\xff\xff\xff\x00" * (width * height))
    for i in range(len(CHARACTERS)):
        left, top = (i % COLUMNS) * cell_w, (i // COLUMNS) * cell_h
        for y in range(cell_h):
            for x in range(cell_w):
                pixels[4 * ((top + y) * width + left + x) + 3] = strip[y * strip_w + i * pitch + x]
    widths = ""
    for ch in CHARACTERS:
        sixty_fourths = round(metrics.advance(ch) * em * 64 / cell_w)
        widths += "%02d" % max(1, min(64, sixty_fourths))
    description = ";".join(["OGF", str(COLUMNS), str(rows), str(design[0]), str(design[1]),
                            str(len(CHARACTERS)), WHITE, CHARACTERS, widths,
                            "%s/%s.png" % (FONT_FOLDER, name)]) + ";\n"
    return description, width, height, bytes(pixels)


def load_description(text, image):
    """Reads a description the way the loader does; returns (line height, space width, glyphs)."""
    fields = [f for f in text.split(";") if f]
    if fields[0] != "OGF":
        raise ValueError("magic")
    columns, rows, design_w, design_h, count = (int(f) for f in fields[1:6])
    chars, at = fields[7], 8
    while len(chars) < count:
        chars += ";" + fields[at]
        at += 1
    if len(chars) != count:
        raise ValueError("character count")
    widths, image_name = fields[at], fields[at + 1]
    if len(widths) != 2 * count:
        raise ValueError("width count")
    img_w, img_h = image
    cell_w, cell_h = img_w // columns, img_h // rows
    scaled_w, scaled_h = design_w * 781 // 1000, design_h * 625 // 1000
    if (img_w, img_h) != (columns * scaled_w, rows * scaled_h):
        raise ValueError("image size differs from the scaled grid: it would be resampled")
    glyphs = {}
    for i, ch in enumerate(chars):
        n = int(widths[2 * i:2 * i + 2])
        w = int(n * 0.015625 * cell_w + 0.5)
        glyphs[ch] = ((i % columns) * cell_w, (i // columns) * cell_h, w, scaled_h)
    return scaled_h, glyphs.get(" ", (0, 0, 0, 0))[2], glyphs, image_name


def set_text(text, line_height, space, glyphs, image, image_w):
    """Sets text on one line as the font draws it; returns a grey preview picture."""
    advance = sum(space if c == " " else glyphs[c][2] for c in text)
    out = bytearray([48] * (advance * line_height))
    pen = 0
    for c in text:
        if c == " ":
            pen += space
            continue
        gx, gy, gw, gh = glyphs[c]
        for y in range(gh):
            for x in range(gw):
                a = image[4 * ((gy + y) * image_w + gx + x) + 3]
                out[y * advance + pen + x] = 48 + (255 - 48) * a // 255
        pen += gw
    return advance, out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="folder for grey previews of text set with each font")
    args = parser.parse_args()
    os.makedirs(os.path.join(ROOT, FONT_FOLDER), exist_ok=True)
    for name, font_file, design, em in FONTS:
        description, width, height, pixels = build_font(name, font_file, design, em)
        png_path = os.path.join(ROOT, FONT_FOLDER, name + ".png")
        pngfile.write_png(png_path, width, height, pixels, 4)
        ogf_path = os.path.join(ROOT, FONT_FOLDER, name + ".ogf")
        with open(ogf_path, "w", encoding=ENCODING, newline="\n") as f:
            f.write(description)
        w, h, _, image = pngfile.read_png(png_path)
        with open(ogf_path, "rb") as f:
            written = f.read()
        line_height, space, glyphs, image_name = load_description(written.decode(ENCODING), (w, h))
        if not os.path.isfile(os.path.join(ROOT, image_name)) or image != pixels:
            sys.exit("self-check failed: %s does not name the image just written" % name)
        listed = bytes(ord(ch) for ch in CHARACTERS)
        if sorted(glyphs) != sorted(CHARACTERS) or written.count(listed) != 1:
            sys.exit("self-check failed: %s does not list each character as the byte of its code" % name)
        if args.preview:
            sample = "Skribo Tinker: draw a box, 0123456789 (!?) {W@m_jy} \u00c9t\u00e9 f\u00f6r tv\u00e5 \u00dcber \u00c5\u00e7\u00f1\u00df\u00bf\u00bd"
            pw, preview = set_text(sample, line_height, space, glyphs, image, w)
            pngfile.write_png(os.path.join(args.preview, name + "_preview.png"), pw, line_height,
                              preview, 1)
        print("%s: %d x %d image, line height %d, space %d; self-check passed"
              % (name, w, h, line_height, space))


if __name__ == "__main__":
    main()
