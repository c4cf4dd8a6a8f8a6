#!/usr/bin/env python3
"""Generates the brush masks: data/gfx/brushes/crayon_0.png .. crayon_2.png and eraser.png.

A brush stamps only the alpha channel of its mask images (colour comes from the brush),
so the masks are RGBA with white colour. Repeated stamps along a stroke raise the target's
opacity towards the mask's value, so a grainy mask gives a crayon stroke whose paper grain
stays visible where the stamps overlap. The brush picks one of its images at random after
every stamp; three crayon variants with different grain keep a stroke from repeating.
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
FOLDER = "data/gfx/brushes"
CRAYON_SIZE, CRAYON_VARIANTS = 24, 3
ERASER_SIZE, ERASER_CORE, ERASER_RIM = 32, 11.0, 15.0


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


def crayon_mask(seed):
    rng = random.Random(seed)
    size = CRAYON_SIZE
    coarse = value_noise(size, 4, rng)
    centre = (size - 1) / 2.0
    # A slightly flattened, tilted tip reads as a crayon held at an angle.
    angle = rng.uniform(0, math.pi)
    ca, sa = math.cos(angle), math.sin(angle)
    alpha = []
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            u, v = dx * ca + dy * sa, (-dx * sa + dy * ca) * 1.25
            r = math.hypot(u, v) / (size / 2.0)
            edge = 1.0 - smoothstep(0.5, 0.92, r + 0.12 * (coarse[y * size + x] - 0.5))
            grain = 0.45 + 0.55 * coarse[y * size + x]
            speck = rng.random()
            if speck < 0.18:  # paper pores the wax skips
                grain *= 0.25
            elif speck > 0.9:
                grain = min(1.0, grain + 0.3)
            alpha.append(int(round(230 * edge * grain)))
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="folder for enlarged grey previews (dark = opaque)")
    args = parser.parse_args()
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    masks = [("crayon_%d.png" % i, CRAYON_SIZE, crayon_mask(7 + i)) for i in range(CRAYON_VARIANTS)]
    masks.append(("eraser.png", ERASER_SIZE, eraser_mask()))
    for name, size, alpha in masks:
        path = os.path.join(ROOT, FOLDER, name)
        pixels = rgba_white(alpha)
        pngfile.write_png(path, size, size, pixels, 4)
        border = [alpha[i] for i in range(size)] + [alpha[(size - 1) * size + i] for i in range(size)]
        if pngfile.read_png(path) != (size, size, 4, pixels) or max(border) > 0:
            sys.exit("self-check failed: %s must read back and be clear along its edge" % name)
        if args.preview:
            write_preview(os.path.join(args.preview, name), size, alpha)
        print("%s: %d x %d, mean alpha %d" % (name, size, size, sum(alpha) // len(alpha)))


if __name__ == "__main__":
    main()
