"""Drawing for the menu generators: pictures drawn by ImageMagick's vector primitives (MVG)
and composed here, in the look of the game's menus: wax and ink on cream paper.

A Picture keeps 8-bit RGBA bytes. Each draw call hands the bytes to `convert` with a list of
MVG primitives and takes the result back, so shapes and text get ImageMagick's antialiasing
while this module stays free of any imaging library. Everything is deterministic: the only
randomness (paper grain, wax wobble) comes from seeded generators.
"""

import math
import random
import subprocess

import raster
import texts

INK = "#2a4d8f"
INK_DARK = "#1d3566"
ORANGE = "#e07b24"
ORANGE_DARK = "#b4510e"
PAPER = (248, 243, 230)
PAPER_EDGE = (236, 228, 208)
CARD = "#fffaf0"
CARD_HOVER = "#ffe7b8"
SHADOW = "#00000030"
PENCIL = "#4a4a52"
BALL_RED = "#d8432c"
STAR_YELLOW = "#f5c518"
LEAF = "#4f9d4a"
LEAF_DARK = "#2f6b34"
BARK = "#7a4b2a"
BARK_DARK = "#4e2f1a"

# The texts of the pictures, in every language (see texts.py); DejaVu draws the game's name.
BOLD_MARK = "#bold"
SANS = texts.FONT
SANS_BOLD = texts.FONT_BOLD
NAME_FONT = raster.SANS_BOLD
SERIF_BOLD = raster.DEJAVU + "DejaVuSerif-Bold.ttf"


def mvg_text(text):
    """Text as an MVG string literal."""
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


class Picture:
    """An RGBA picture, width x height, transparent unless given a background colour."""

    def copy(self):
        out = Picture(self.width, self.height)
        out.data = self.data
        return out

    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        if background is None:
            self.data = bytes(width * height * 4)
        else:
            self.data = bytes(background) + bytes([255]) if len(background) == 3 else bytes(background)
            self.data = self.data * (width * height)

    def draw(self, *primitives):
        """Draws MVG primitives (one string each) over the picture."""
        mvg = "\n".join(primitives)
        cmd = ["convert", "-size", "%dx%d" % (self.width, self.height), "-depth", "8", "rgba:-",
               "-draw", mvg, "-depth", "8", "rgba:-"]
        cmd = [arg.encode("utf-8") for arg in cmd]
        out = subprocess.run(cmd, input=self.data, check=True, stdout=subprocess.PIPE).stdout
        if len(out) != len(self.data):
            raise RuntimeError("convert returned %d bytes, expected %d" % (len(out), len(self.data)))
        self.data = out
        return self

    def text(self, x, y, text, size, colour, font=SANS_BOLD, anchor="start", stroke=None, stroke_width=0):
        """Text with its baseline at y, starting, centred or ending at x. A font name ending in
        "#bold" is that font emboldened by an outline of the text's own colour."""
        if font.endswith(BOLD_MARK):
            font = font[:-len(BOLD_MARK)]
            if not stroke:
                stroke, stroke_width = colour, max(0.5, size * 0.035)
        items = ["font '%s'" % font, "font-size %g" % size, "text-anchor %s" % anchor, "fill '%s'" % colour]
        if stroke:
            items += ["stroke '%s'" % stroke, "stroke-width %g" % stroke_width, "stroke-linejoin round"]
        else:
            items += ["stroke none"]
        items.append("text %g,%g %s" % (x, y, mvg_text(text)))
        return self.draw(*items)

    def paste(self, other, left, top):
        """Lays another picture over this one with its top-left corner at (left, top)."""
        data = bytearray(self.data)
        for y in range(other.height):
            ty = top + y
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = left + x
                if not 0 <= tx < self.width:
                    continue
                s = (y * other.width + x) * 4
                a = other.data[s + 3]
                if a == 0:
                    continue
                d = (ty * self.width + tx) * 4
                if a == 255:
                    data[d:d + 4] = other.data[s:s + 4]
                    continue
                da = data[d + 3]
                out_a = a + da * (255 - a) / 255.0
                for i in range(3):
                    c = (other.data[s + i] * a + data[d + i] * da * (255 - a) / 255.0) / out_a
                    data[d + i] = int(c + 0.5)
                data[d + 3] = int(out_a + 0.5)
        self.data = bytes(data)
        return self

    def crop(self, left, top, width, height):
        out = Picture(width, height)
        rows = bytearray()
        for y in range(top, top + height):
            rows += self.data[(y * self.width + left) * 4:(y * self.width + left + width) * 4]
        out.data = bytes(rows)
        return out

    def rgb_bytes(self, matte=PAPER):
        """Opaque RGB, the picture flattened over the matte colour."""
        out = bytearray()
        d = self.data
        for i in range(0, len(d), 4):
            a = d[i + 3]
            if a == 255:
                out += d[i:i + 3]
            else:
                out += bytes(int((d[i + k] * a + matte[k] * (255 - a)) / 255.0 + 0.5) for k in range(3))
        return bytes(out)

    def rgba_bytes(self):
        """RGBA with fully transparent pixels in the colour key, so they vanish either way."""
        out = bytearray(self.data)
        for i in range(0, len(out), 4):
            if out[i + 3] == 0:
                out[i:i + 3] = bytes(raster.MAGENTA)
        return bytes(out)

    def inked_box(self):
        """(left, top, right, bottom) of the pixels that are not transparent."""
        xs, ys = [], []
        for y in range(self.height):
            row = self.data[y * self.width * 4:(y + 1) * self.width * 4]
            hits = [x for x in range(self.width) if row[x * 4 + 3]]
            if hits:
                ys.append(y)
                xs += [hits[0], hits[-1]]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def paper(width, height, seed=1, ruled=True):
    """Cream paper: a soft light from the upper left, faint ruled lines and a margin line."""
    rng = random.Random(seed)
    # Large, smooth blotches rather than pixel noise: the pictures stay small when packed.
    blotches = [(rng.uniform(0, width), rng.uniform(0, height), rng.uniform(60, 180), rng.uniform(-5, 4))
                for _ in range(14)]
    data = bytearray()
    for y in range(height):
        for x in range(width):
            shade = -10.0 * ((x / width) * 0.6 + (y / height) * 0.4)
            for bx, by, br, amount in blotches:
                d2 = ((x - bx) ** 2 + (y - by) ** 2) / (br * br)
                if d2 < 4:
                    shade += amount * math.exp(-d2)
            data += bytes(max(0, min(255, int(c + shade))) for c in PAPER) + b"\xff"
    pic = Picture(width, height)
    pic.data = bytes(data)
    if ruled:
        lines = ["fill none", "stroke '#9fb8d850'", "stroke-width 1"]
        for y in range(58, height, 26):
            lines.append("line 0,%d %d,%d" % (y, width, y))
        lines += ["stroke '#e0707060'", "line 64,0 64,%d" % height]
        pic.draw(*lines)
    return pic


def wobble_path(points, seed, amount=1.2, closed=False):
    """An SVG path through the points with a slight hand-drawn wobble between them."""
    rng = random.Random(seed)
    pts = list(points) + ([points[0]] if closed else [])
    out = ["M %.1f,%.1f" % pts[0]]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my = (x0 + x1) / 2 + rng.uniform(-amount, amount), (y0 + y1) / 2 + rng.uniform(-amount, amount)
        out.append("Q %.1f,%.1f %.1f,%.1f" % (mx, my, x1, y1))
    return " ".join(out)


def wax_stroke(points, colour, width, seed, closed=False, passes=2, fill=None):
    """MVG primitives of a wax line: two slightly different passes, the second lighter."""
    items = []
    if fill:
        items += ["stroke none", "fill '%s'" % fill, "path '%s'" % wobble_path(points, seed + 99, 0.6, closed)]
    for k in range(passes):
        alpha = "" if k == 0 else "b0"
        items += ["fill none", "stroke '%s%s'" % (colour, alpha), "stroke-width %g" % (width - k * 0.6),
                  "stroke-linecap round", "stroke-linejoin round",
                  "path '%s'" % wobble_path(points, seed + k * 7, 1.0 + 0.6 * k, closed)]
    return items


def star_points(cx, cy, outer, inner, turn=-math.pi / 2):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def draw_star(pic, cx, cy, outer, seed=3):
    pts = star_points(cx, cy, outer, outer * 0.45)
    pic.draw(*wax_stroke(pts, "#c7920a", max(2.0, outer / 9), seed, closed=True, fill=STAR_YELLOW))
    pic.draw("fill '#ffffffa0'", "stroke none", "circle %g,%g %g,%g" % (cx - outer * 0.18, cy - outer * 0.22,
                                                                         cx - outer * 0.18 + outer * 0.12,
                                                                         cy - outer * 0.22))


def draw_ball(pic, cx, cy, r, seed=5):
    pts = [(cx + r * math.cos(a * math.pi / 12), cy + r * math.sin(a * math.pi / 12)) for a in range(24)]
    pic.draw(*wax_stroke(pts, "#8e2416", max(2.0, r / 8), seed, closed=True, fill=BALL_RED))
    pic.draw("fill '#ffffff70'", "stroke none",
             "ellipse %g,%g %g,%g 0,360" % (cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.18))


def draw_pointer(pic, x, y, scale=1.0, pressed=False):
    """The arrow pointer with its tip at (x, y)."""
    shape = [(0, 0), (0, 24), (6, 18), (10, 28), (14, 26), (10, 17), (18, 17)]
    pts = " ".join("%.1f,%.1f" % (x + px * scale, y + py * scale) for px, py in shape)
    pic.draw("fill '%s'" % ("#ffe7b8" if pressed else "#ffffff"), "stroke '#1b1b22'",
             "stroke-width %g" % (1.6 * scale), "stroke-linejoin round", "polygon %s" % pts)
    if pressed:
        rays = ["fill none", "stroke '%s'" % ORANGE, "stroke-width 2.5", "stroke-linecap round"]
        for a in range(-150, 0, 40):
            c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
            rays.append("line %g,%g %g,%g" % (x + 9 * c, y + 9 * s, x + 17 * c, y + 17 * s))
        pic.draw(*rays)


def dashed(points, colour, width=2.5, dash=(8, 7)):
    """MVG primitives of a dashed guide line through the points."""
    pts = " ".join("%.1f,%.1f" % p for p in points)
    return ["fill none", "stroke '%s'" % colour, "stroke-width %g" % width, "stroke-linecap round",
            "stroke-dasharray %d %d" % dash, "polyline %s" % pts, "stroke-dasharray none"]


def card_sheet(width, height, label, size=None, font=SANS_BOLD, painter=None):
    """A button sheet of three frames stacked: normal, under the pointer, pressed.

    Each frame is a rounded paper card with an ink border inside a margin of 3 pixels at the
    top and 2 at the bottom (the shadow's), so buttons placed close together do not touch.
    `painter(pic, frame_top, look)` may draw more on a frame; look is 0, 1 or 2.
    """
    # A given size shrinks when the label would not fit (a long translation).
    size = fit_size(label, font, width - 24, size or height * 0.5)
    pic = Picture(width, 3 * height)
    looks = [(CARD, INK, INK, 0), (CARD_HOVER, ORANGE, ORANGE_DARK, 0), (ORANGE, ORANGE_DARK, "#ffffff", 1)]
    for k, (fill, border, text, sink) in enumerate(looks):
        top = k * height
        x0, y0, x1, y1 = 2 + sink, top + 3 + sink, width - 4 + sink, top + height - 4 + sink
        items = []
        if not sink:
            items += ["fill '%s'" % SHADOW, "stroke none", "roundrectangle %d,%d %d,%d 10,10" % (x0 + 2, y0 + 2,
                                                                                               x1 + 2, y1 + 2)]
        items += ["fill '%s'" % fill, "stroke '%s'" % border, "stroke-width 2",
                  "roundrectangle %d,%d %d,%d 10,10" % (x0, y0, x1, y1)]
        pic.draw(*items)
        if label:
            baseline = (y0 + y1) / 2 + size * 0.36
            pic.text((x0 + x1) / 2, baseline, label, size, text, font, anchor="middle")
        if painter:
            painter(pic, top, k)
    return pic


_metrics = {}


def text_width(text, font, size):
    """Advance width of the text in pixels, from the font's own tables."""
    if font not in _metrics:
        _metrics[font] = raster.FontMetrics(font[:-len(BOLD_MARK)] if font.endswith(BOLD_MARK) else font)
    return sum(_metrics[font].advance(c) for c in text) * size


def fit_size(text, font, width, largest):
    """The largest size up to `largest` at which the text fits the width."""
    size = largest
    while size > 8 and text_width(text, font, size) > width:
        size -= 0.5
    return size
