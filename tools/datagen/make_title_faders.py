#!/usr/bin/env python3
"""Generates the title fader frames data/gfx/title_fader_00.png .. title_fader_07.png.

Eight full-screen (800 x 480) RGBA veils that darken whatever lies below them, from a
light dimming (00) to nearly black (07). Each is a deep blue-black whose opacity rises
linearly from frame to frame and a little towards the edges (a soft vignette), so a dimmed
screen keeps its middle readable. The pop-up windows lie over frame 04; the editor's menu
uses 00 and 02 to 05. The screen's own fade overlay does the fading to dark between
screens; these frames are only drawn as sprites.

Run from the repository root:  python3 tools/datagen/make_title_faders.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx"
WIDTH, HEIGHT = 800, 480
FRAMES = 8
COLOUR = (5, 7, 16)
# Opacity in the middle of frame 00 and the rise per frame (0..255).
FIRST_ALPHA, ALPHA_STEP = 28, 26
# Extra opacity in the corners, fading in from the middle.
VIGNETTE = 44


def vignette_weights():
    """0 in the middle of the screen to 1 in its corners, smoothly."""
    cx, cy = (WIDTH - 1) / 2.0, (HEIGHT - 1) / 2.0
    corner = math.hypot(cx, cy)
    weights = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            t = math.hypot(x - cx, y - cy) / corner
            weights.append(t * t * (3 - 2 * t))
    return weights


def frame(index, weights):
    centre = FIRST_ALPHA + ALPHA_STEP * index
    colour = bytes(COLOUR)
    out = bytearray()
    for w in weights:
        out += colour + bytes([min(255, int(centre + VIGNETTE * w + 0.5))])
    return out


def main():
    weights = vignette_weights()
    previous = -1
    for index in range(FRAMES):
        name = "title_fader_%02d.png" % index
        path = os.path.join(ROOT, FOLDER, name)
        pixels = frame(index, weights)
        pngfile.write_png(path, WIDTH, HEIGHT, pixels, 4, filters=(2,))
        if pngfile.read_png(path) != (WIDTH, HEIGHT, 4, bytes(pixels)):
            sys.exit("self-check failed: %s does not read back" % name)
        middle = pixels[((HEIGHT // 2) * WIDTH + WIDTH // 2) * 4 + 3]
        corner = pixels[3]
        if not previous < middle <= corner:
            sys.exit("self-check failed: %s does not darken on frame %d" % (name, index - 1))
        previous = middle
        print("%s/%s: %d x %d RGBA, opacity %d in the middle, %d in the corners"
              % (FOLDER, name, WIDTH, HEIGHT, middle, corner))


if __name__ == "__main__":
    main()
