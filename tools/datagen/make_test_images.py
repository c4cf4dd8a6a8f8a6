#!/usr/bin/env python3
"""Generates the images of the graphics test task and the console window's backdrop.

- data/temp/football.png: the 28 x 28 ball that the bouncing-sprites test scatters
  (the test keeps each ball 28 pixels inside the screen edges).
- data/dev/rotation_tester.png: 100 x 100 pattern for the rotation test, which turns its
  sprite about the point (0, 100), the bottom-left corner; the corner is marked, and the
  coloured quadrants, the arrow and the letter F show orientation and mirroring.
- data/gui/background.png: 312 x 125 translucent panel, the size of the developer
  console window on screen (its 400 x 200 design rectangle at 781/1000 and 625/1000).

Sprite images are RGBA; fully transparent pixels are magenta (the colour key) with alpha 0.

Run from the repository root:  python3 tools/datagen/make_test_images.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
import raster  # noqa: E402
from raster import mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def convex_polygon(points):
    def inside(x, y):
        sign = 0
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
            if cross != 0:
                if sign == 0:
                    sign = 1 if cross > 0 else -1
                elif (cross > 0) != (sign > 0):
                    return False
        return True

    return inside


def regular_polygon(cx, cy, radius, sides, angle):
    return [(cx + radius * math.cos(angle + 2 * math.pi * k / sides),
             cy + radius * math.sin(angle + 2 * math.pi * k / sides)) for k in range(sides)]


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def football():
    size, centre, radius = 28, 14.0, 13.2
    c = raster.Canvas(size, size)
    light, shadow = rgb("#ffffff"), rgb("#b9c0cc")

    def shade(x, y):
        # Light from the upper left gives the ball some roundness.
        d = math.hypot(x + 0.5 - (centre - 4), y + 0.5 - (centre - 4)) / (radius * 1.6)
        return mix(light, shadow, d)

    ball = disc(centre, centre, radius)
    c.fill_shape(ball, shade)
    patch = rgb("#1d1f24")
    up = -math.pi / 2
    c.fill_shape(convex_polygon(regular_polygon(centre, centre, 5.2, 5, up)), patch)
    for k in range(5):
        a = up + math.pi / 5 + 2 * math.pi * k / 5
        px, py = centre + 13.2 * math.cos(a), centre + 13.2 * math.sin(a)
        pent = convex_polygon(regular_polygon(px, py, 4.2, 5, a + math.pi))
        c.fill_shape(lambda x, y, p=pent: p(x, y) and ball(x, y), patch)
        seam_end = (centre + 9.2 * math.cos(a), centre + 9.2 * math.sin(a))
        c.fill_shape(thick_line((centre + 4.2 * math.cos(a), centre + 4.2 * math.sin(a)), seam_end, 0.5),
                     rgb("#5a606c"))
    ring = disc(centre, centre, radius - 1.0)
    c.fill_shape(lambda x, y: ball(x, y) and not ring(x, y), rgb("#30343c"))
    return size, size, c.to_bytes(4, key=raster.MAGENTA)


def thick_line(a, b, half_width):
    (ax, ay), (bx, by) = a, b
    length2 = (bx - ax) ** 2 + (by - ay) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        return math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) <= half_width

    return inside


def rotation_tester():
    size = 100
    c = raster.Canvas(size, size)
    quadrants = [rgb("#f28b82"), rgb("#a8e6a1"), rgb("#8ab4f8"), rgb("#fdd663")]
    c.fill_shape(lambda x, y: True, lambda x, y: quadrants[(x >= 50) + 2 * (y >= 50)], samples=1)
    c.fill_shape(lambda x, y: int(x) % 10 == 0 or int(y) % 10 == 0, rgb("#ffffff", 0.45), samples=1)
    c.fill_shape(lambda x, y: x < 1 or y < 1 or x >= size - 1 or y >= size - 1, rgb("#202020"), samples=1)
    arrow = rgb("#202a44")
    c.fill_shape(convex_polygon([(50, 8), (66, 28), (34, 28)]), arrow)
    c.fill_shape(lambda x, y: 45 <= x <= 55 and 27 <= y <= 62, arrow)
    w, h, cov = raster.render_trimmed(raster.SANS_BOLD, 22, "F")
    c.draw_coverage(cov, w, 72, 62, rgb("#6a1b1b"))
    w, h, cov = raster.render_trimmed(raster.SANS_BOLD, 11, "UP")
    c.draw_coverage(cov, w, 50 - w // 2, 66, arrow)
    # The pivot of the rotation test: a bull's eye on the bottom-left corner.
    c.fill_shape(disc(0, 100, 17), rgb("#ffffff"))
    c.fill_shape(disc(0, 100, 13), rgb("#d93025"))
    c.fill_shape(disc(0, 100, 7), rgb("#ffffff"))
    return size, size, c.to_bytes(4, key=raster.MAGENTA)


def console_background():
    w, h = 312, 125
    c = raster.Canvas(w, h)
    top, bottom = rgb("#23304a", 0.88), rgb("#121826", 0.88)
    outer = raster.rounded_rect(0, 0, w, h, 6)
    c.fill_shape(outer, lambda x, y: mix(top, bottom, y / h))
    c.fill_shape(lambda x, y: outer(x, y) and y < 14, rgb("#4c6394", 0.8), box=(0, 0, w, 14))
    inner = raster.rounded_rect(1, 1, w - 1, h - 1, 5)
    c.fill_shape(lambda x, y: outer(x, y) and not inner(x, y), rgb("#8fa6d6"))
    return w, h, c.to_bytes(4, key=raster.MAGENTA)


def main():
    outputs = [("data/temp/football.png", football()),
               ("data/dev/rotation_tester.png", rotation_tester()),
               ("data/gui/background.png", console_background())]
    for name, (w, h, pixels) in outputs:
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pngfile.write_png(path, w, h, pixels, 4)
        if pngfile.read_png(path) != (w, h, 4, pixels):
            sys.exit("self-check failed: %s does not read back" % name)
        print("%s: %d x %d RGBA" % (name, w, h))


if __name__ == "__main__":
    main()
