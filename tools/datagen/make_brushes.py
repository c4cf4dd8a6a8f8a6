#!/usr/bin/env python3
"""Generates the brushes: data/gfx/skribo_brush.xml with its tips skribo_brush_01.png ..
skribo_brush_06.png, and data/gfx/eraser_brush.xml with eraser_brush.png.

A brush stamps only the alpha channel of its mask images (colour comes from the brush),
so the masks are RGBA with white colour. Repeated stamps along a stroke raise the target's
opacity towards the mask's value, so a grainy mask gives a wax stroke whose paper grain
stays visible where the stamps overlap. The brush picks one of its images at random after
every stamp; six wax variants with different grain keep a stroke from repeating.

The stroke brush paints every drawing of the game. A drawing's picture leaves a margin of
5 pixels around the stroke's points, so the tips are 10 x 10 pixels and clear beyond a
radius of 4.5: a stamp centred on the outermost point stays inside the picture.

The eraser is a disc with a solid core and a soft rim, so it clears fully in the middle
and fades out at its edge.

Run from the repository root:  python3 tools/datagen/make_brushes.py [--preview dir]
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx"
TIP_SIZE, TIP_VARIANTS, TIP_RADIUS = 10, 6, 4.5
ERASER_SIZE, ERASER_CORE, ERASER_RIM = 32, 11.0, 15.0

STROKE_BRUSH = """<Brush type="brush_skribo">
%s  <ScatterVector x="0.5" y="0.5"/>
  <AngleJitter>0.02</AngleJitter>
  <Repeat>2</Repeat>
  <Spacing>0</Spacing>
</Brush>
"""

ERASER_BRUSH = """<Brush type="brush_eraser">
  <BrushImage image_file="data/gfx/eraser_brush.png"/>
  <ScatterVector x="0" y="0"/>
  <AngleJitter>0</AngleJitter>
  <Repeat>4</Repeat>
  <Spacing>0</Spacing>
</Brush>
"""


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def value_noise(size, cell, rng):
    """Smooth noise in 0..1: random values on a coarse lattice, bilinearly interpolated."""
    n = size // cell + 2
    lattice = [[rng.random() for _ in range(n)] for _ in range(n)]
    out = []
    for y in range(size):
        for x in range(size):
            gx, gy = x / cell, y / cell
            ix, iy = int(gx), int(gy)
            fx, fy = smoothstep(0, 1, gx - ix), smoothstep(0, 1, gy - iy)
            top = lattice[iy][ix] * (1 - fx) + lattice[iy][ix + 1] * fx
            bottom = lattice[iy + 1][ix] * (1 - fx) + lattice[iy + 1][ix + 1] * fx
            out.append(top * (1 - fy) + bottom * fy)
    return out


def wax_tip(seed):
    rng = random.Random(seed)
    size = TIP_SIZE
    coarse = value_noise(size, 3, rng)
    centre = (size - 1) / 2.0
    # A slightly flattened, tilted tip reads as a wax stick held at an angle.
    angle = rng.uniform(0, math.pi)
    ca, sa = math.cos(angle), math.sin(angle)
    alpha = []
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            u, v = dx * ca + dy * sa, (-dx * sa + dy * ca) * 1.2
            r = math.hypot(u, v) / TIP_RADIUS
            edge = 1.0 - smoothstep(0.45, 1.0, r + 0.15 * (coarse[y * size + x] - 0.5))
            if math.hypot(dx, dy) > TIP_RADIUS:
                edge = 0.0
            grain = 0.55 + 0.45 * coarse[y * size + x]
            speck = rng.random()
            if speck < 0.15:  # paper pores the wax skips
                grain *= 0.35
            elif speck > 0.9:
                grain = min(1.0, grain + 0.3)
            alpha.append(int(round(240 * edge * grain)))
    return alpha


def eraser_mask():
    size = ERASER_SIZE
    centre = (size - 1) / 2.0
    alpha = []
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - centre, y - centre)
            alpha.append(int(round(255 * (1.0 - smoothstep(ERASER_CORE, ERASER_RIM, r)))))
    return alpha


def rgba_white(alpha):
    out = bytearray()
    for a in alpha:
        out += bytes((255, 255, 255, a))
    return bytes(out)


def write_preview(path, size, alpha, scale=8):
    grey = bytearray()
    for y in range(size * scale):
        for x in range(size * scale):
            grey.append(255 - alpha[(y // scale) * size + x // scale])
    pngfile.write_png(path, size * scale, size * scale, grey, 1)


def clear_beyond(size, alpha, radius):
    centre = (size - 1) / 2.0
    return all(alpha[y * size + x] == 0 for y in range(size) for x in range(size)
               if math.hypot(x - centre, y - centre) > radius)


def write_mask(name, size, alpha, radius, preview):
    path = os.path.join(ROOT, FOLDER, name)
    pixels = rgba_white(alpha)
    pngfile.write_png(path, size, size, pixels, 4)
    if pngfile.read_png(path) != (size, size, 4, pixels) or not clear_beyond(size, alpha, radius):
        sys.exit("self-check failed: %s must read back and be clear beyond radius %g" % (name, radius))
    if max(alpha) < 128:
        sys.exit("self-check failed: %s is too faint" % name)
    if preview:
        write_preview(os.path.join(preview, name), size, alpha)
    print("%s: %d x %d, mean alpha %d" % (name, size, size, sum(alpha) // len(alpha)))


def write_text(name, text):
    with open(os.path.join(ROOT, FOLDER, name), "w") as out:
        out.write(text)
    print(name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="folder for enlarged grey previews (dark = opaque)")
    args = parser.parse_args()
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    tips = ["skribo_brush_%02d.png" % (i + 1) for i in range(TIP_VARIANTS)]
    for i, name in enumerate(tips):
        write_mask(name, TIP_SIZE, wax_tip(7 + i), TIP_RADIUS, args.preview)
    write_mask("eraser_brush.png", ERASER_SIZE, eraser_mask(), ERASER_RIM, args.preview)
    images = "".join('  <BrushImage image_file="%s/%s"/>\n' % (FOLDER, name) for name in tips)
    write_text("skribo_brush.xml", STROKE_BRUSH % images)
    write_text("eraser_brush.xml", ERASER_BRUSH)


if __name__ == "__main__":
    main()
