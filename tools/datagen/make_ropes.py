#!/usr/bin/env python3
"""Generates the rope pieces, the ball-kick recharge bar and the editor's ball under data/gfx/.

Rope pieces (RGBA, 48 x 14; a piece is 1 world unit long, 32 screen pixels, and the game shows
a 40-pixel window of the picture at a random offset, so neighbouring pieces overlap by 8):
- rope_piece_01.png .. rope_piece_05.png: a twisted hemp rope, three strands leaning at
  different angles and with different wear, so a rope of several pieces does not repeat.
- rope_piece_0N_red.png, _green.png, _blue.png: the same pieces dyed in the pens' colours.

Kick bar (the recharge meter shown while a ball kick recharges; a slider sprite whose value
runs from 1 to 0):
- ballkick_bar_frame.png (64 x 12) and ballkick_bar_fill.png (58 x 6): a dark rounded frame
  and an orange-to-yellow fill.
- ballkick_bar.xml: the slider description, in screen pixels at the top middle of the screen.

The ball (the level editor's ball when the levels' ball picture, drawing_theball.xml, cannot
be read; 0.75 world units in radius, 24 screen pixels):
- the_ball.png (48 x 48): a red ball with a highlight, the red of the levels' ball.
- the_ball.xml: its sprite description (design-space rectangle), turning about its middle.

Run from the repository root:  python3 tools/datagen/make_ropes.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import disc, mix, rgb, rounded_rect  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GFX = "data/gfx"
PIECE_W, PIECE_H = 48, 14
# (strand lean in pixels across the rope, strand count, wear 0..1) per piece.
PIECES = [(5.0, 3, 0.10), (6.0, 3, 0.25), (4.5, 3, 0.15), (5.5, 4, 0.30), (6.5, 3, 0.05)]
DYES = {"": None, "_red": "#c0281c", "_green": "#2e9a3a", "_blue": "#2a56c8"}
HEMP_LIGHT, HEMP_DARK = rgb("#d8b878"), rgb("#7a5a2a")


def strand_shade(x, y, lean, strands, wear):
    """0..1 brightness of the twisted strands at a pixel: bright strand middles, dark grooves."""
    across = (y + 0.5) / PIECE_H
    phase = (x + lean * across) * strands / 12.0
    ridge = 0.5 + 0.5 * math.cos(2 * math.pi * phase)
    rounding = math.sin(math.pi * across)
    fray = wear * 0.5 * (1 + math.sin(x * 1.7 + y * 3.1))
    return max(0.0, min(1.0, 0.25 + 0.6 * ridge * rounding + 0.15 * rounding - 0.2 * fray))


def piece(lean, strands, wear, dye):
    c = raster.Canvas(PIECE_W, PIECE_H)
    light = mix(HEMP_LIGHT, rgb(dye), 0.7) if dye else HEMP_LIGHT
    dark = mix(HEMP_DARK, rgb(dye), 0.6) if dye else HEMP_DARK
    c.fill_shape(lambda x, y: 1.0 <= y <= PIECE_H - 1.0,
                 lambda x, y: mix(dark, light, strand_shade(x, y, lean, strands, wear)))
    return c


def write_picture(name, width, height, canvas):
    pixels = canvas.to_bytes(4, key=raster.MAGENTA)
    path = os.path.join(ROOT, GFX, name)
    pngfile.write_png(path, width, height, pixels, 4)
    if pngfile.read_png(path) != (width, height, 4, pixels):
        sys.exit("self-check failed: %s does not read back" % name)
    print("%s/%s: %d x %d" % (GFX, name, width, height))


def kick_bar():
    frame = raster.Canvas(64, 12)
    frame.fill_shape(rounded_rect(0, 0, 64, 12, 5), rgb("#101018", 0.85))
    frame.fill_shape(rounded_rect(1, 1, 63, 11, 4), rgb("#2a2a38", 0.9))
    fill = raster.Canvas(58, 6)
    fill.fill_shape(rounded_rect(0, 0, 58, 6, 2.5), lambda x, y: mix(rgb("#ff7a1a"), rgb("#ffd84a"), x / 58.0))
    write_picture("ballkick_bar_frame.png", 64, 12, frame)
    write_picture("ballkick_bar_fill.png", 58, 6, fill)
    text = ('<Sprite type="sprite_slider">\n'
            '    <BottomRect x="368" y="8" w="64" h="12"/>\n'
            '    <TopRect x="371" y="11" w="58" h="6"/>\n'
            '    <TopSprite>data/gfx/ballkick_bar_fill.png</TopSprite>\n'
            '    <BottomSprite>data/gfx/ballkick_bar_frame.png</BottomSprite>\n'
            '    <Value>1</Value>\n'
            '</Sprite>\n')
    with open(os.path.join(ROOT, GFX, "ballkick_bar.xml"), "w") as f:
        f.write(text)
    print("%s/ballkick_bar.xml" % GFX)


def ball():
    size = 48
    c = raster.Canvas(size, size)
    centre = size / 2
    c.fill_shape(disc(centre, centre, 23.5), rgb("#4a140c"))
    c.fill_shape(disc(centre, centre, 22),
                 lambda x, y: mix(rgb("#f0785a"), rgb("#a8281a"), math.hypot(x - 18, y - 16) / 34.0))
    c.fill_shape(disc(17, 15, 6), rgb("#ffffff", 0.55))
    write_picture("the_ball.png", size, size, c)
    text = ('<Sprite type="sprite_animated">\n'
            '    <ImageFilename>data/gfx/the_ball.png</ImageFilename>\n'
            '    <ImageRect x="%d" y="%d" w="%d" h="%d"/>\n' % raster.design_rect(0, 0, size, size) +
            '    <Z>45</Z>\n'
            '    <CurrentAnimation>normal</CurrentAnimation>\n'
            '    <Animation name="normal" loop="0">\n'
            '        <Frame type="frame_rect">\n'
            '            <Rect x="%d" y="%d" w="%d" h="%d"/>\n' % raster.design_rect(0, 0, size, size) +
            '            <FrameLength>1000</FrameLength>\n'
            '        </Frame>\n'
            '    </Animation>\n'
            '</Sprite>\n')
    with open(os.path.join(ROOT, GFX, "the_ball.xml"), "w") as f:
        f.write(text)
    print("%s/the_ball.xml" % GFX)


def main():
    for suffix, dye in DYES.items():
        for number, (lean, strands, wear) in enumerate(PIECES, start=1):
            write_picture("rope_piece_%02d%s.png" % (number, suffix), PIECE_W, PIECE_H,
                          piece(lean, strands, wear, dye))
    kick_bar()
    ball()


if __name__ == "__main__":
    main()
