"""Glyph rasterising through ImageMagick, TrueType metrics, and a small RGBA canvas.

Text is drawn by ImageMagick's `convert` (FreeType underneath) as white on black and read
back as 8-bit grey coverage, so the generators need no imaging library beyond the
`convert` command. Advance widths come straight from the font's own tables, which keeps
glyph cells exact instead of measuring inked pixels.
"""

import math
import struct
import subprocess
import sys

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
SANS = DEJAVU + "DejaVuSans.ttf"
SANS_BOLD = DEJAVU + "DejaVuSans-Bold.ttf"
SANS_MONO = DEJAVU + "DejaVuSansMono.ttf"

MAGENTA = (255, 0, 255)


def _escape(text):
    # ImageMagick expands % escapes and backslash sequences inside annotate text.
    return text.replace("\\", "\\\\").replace("%", "%%")


def render_coverage(font, size, width, height, items, antialias=True):
    """Draws each (x, y, text) of items with its baseline at y; returns width*height grey bytes.

    size is the em size in pixels (ImageMagick's default density makes a point one pixel).
    """
    cmd = ["convert", "-size", "%dx%d" % (width, height), "xc:black", "-fill", "white",
           "-font", font, "-pointsize", str(size), "-antialias" if antialias else "+antialias"]
    for x, y, text in items:
        cmd += ["-annotate", "%+d%+d" % (x, y), _escape(text)]
    cmd += ["-depth", "8", "gray:-"]
    # Arguments go out as UTF-8 bytes so Cyrillic text survives whatever the locale is.
    cmd = [arg.encode("utf-8") for arg in cmd]
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
    if len(out) != width * height:
        raise RuntimeError("convert returned %d bytes, expected %d" % (len(out), width * height))
    return out


def render_trimmed(font, size, text):
    """Renders one line of text and cuts it to its inked box; returns (width, height, coverage)."""
    width, height = int(len(text) * size * 1.3) + 2 * size, 2 * size
    cov = render_coverage(font, size, width, height, [(size // 2, int(size * 1.4), text)])
    cols = [x for x in range(width) if any(cov[y * width + x] for y in range(height))]
    rows = [y for y in range(height) if any(cov[y * width:(y + 1) * width])]
    x0, x1, y0, y1 = cols[0], cols[-1] + 1, rows[0], rows[-1] + 1
    out = bytearray()
    for y in range(y0, y1):
        out += cov[y * width + x0:y * width + x1]
    return x1 - x0, y1 - y0, bytes(out)


class FontMetrics:
    """Advance widths and vertical metrics read from a TrueType file, in em units."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self._data = f.read()
        # A font collection (".ttc") starts with its fonts' offsets; the first font is used.
        self._base = struct.unpack(">I", self._data[12:16])[0] if self._data[:4] == b"ttcf" else 0
        self._tables = self._read_directory()
        (self.units,) = struct.unpack(">H", self._table("head")[18:20])
        hhea = self._table("hhea")
        ascent, descent = struct.unpack(">hh", hhea[4:8])
        self.ascent, self.descent = ascent / self.units, -descent / self.units
        (metric_count,) = struct.unpack(">H", hhea[34:36])
        hmtx = self._table("hmtx")
        self._advances = [struct.unpack(">H", hmtx[4 * i:4 * i + 2])[0] for i in range(metric_count)]
        self._cmap = self._read_cmap()

    def advance(self, char):
        """Advance of one character in em units (0 for a character the font lacks)."""
        glyph = self._cmap.get(ord(char), 0)
        if glyph == 0:
            return 0.0
        return self._advances[min(glyph, len(self._advances) - 1)] / self.units

    def _read_directory(self):
        base = self._base
        (count,) = struct.unpack(">H", self._data[base + 4:base + 6])
        tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self._data[base + 12 + 16 * i:base + 28 + 16 * i])
            tables[tag.decode("latin-1")] = (offset, length)
        return tables

    def _table(self, tag):
        offset, length = self._tables[tag]
        return self._data[offset:offset + length]

    def _read_cmap(self):
        cmap = self._table("cmap")
        (count,) = struct.unpack(">H", cmap[2:4])
        for i in range(count):
            platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
            if (platform, encoding) == (3, 1) and struct.unpack(">H", cmap[offset:offset + 2])[0] == 4:
                return self._read_format4(cmap, offset)
        raise ValueError("no Unicode BMP character map")

    @staticmethod
    def _read_format4(cmap, offset):
        (segments,) = struct.unpack(">H", cmap[offset + 6:offset + 8])
        segments //= 2

        def array(start):
            return struct.unpack(">%dH" % segments, cmap[start:start + 2 * segments])

        ends = array(offset + 14)
        starts = array(offset + 16 + 2 * segments)
        deltas = array(offset + 16 + 4 * segments)
        range_base = offset + 16 + 6 * segments
        ranges = array(range_base)
        mapping = {}
        for s in range(segments):
            for code in range(starts[s], min(ends[s], 0xFFFE) + 1):
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    at = range_base + 2 * s + ranges[s] + 2 * (code - starts[s])
                    (glyph,) = struct.unpack(">H", cmap[at:at + 2])
                    glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                mapping[code] = glyph
        return mapping


class Canvas:
    """RGBA picture with float channels 0..1 (colour not premultiplied)."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(colour) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        """Paints colour (r, g, b, a in 0..1) over pixel (x, y) with the given coverage."""
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        a = colour[3] * min(coverage, 1.0)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def fill_shape(self, inside, colour, box=None, samples=4):
        """Paints where inside(x, y) holds, antialiased by samples x samples subpixels.

        colour is an (r, g, b, a) tuple in 0..1 or a function of the pixel (x, y) giving one.
        """
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        step = 1.0 / samples
        offsets = [(i + 0.5) * step for i in range(samples)]
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                hits = sum(1 for oy in offsets for ox in offsets if inside(x + ox, y + oy))
                if hits:
                    c = colour(x, y) if callable(colour) else colour
                    self.blend(x, y, c, hits / (samples * samples))

    def draw_coverage(self, coverage, width, left, top, colour):
        """Paints colour through a grey coverage map of the given width placed at (left, top)."""
        height = len(coverage) // width
        for y in range(height):
            for x in range(width):
                c = coverage[y * width + x]
                if c:
                    self.blend(left + x, top + y, colour, c / 255.0)

    def to_bytes(self, channels=4, key=None, matte=(0, 0, 0)):
        """RGB or RGBA bytes.

        For RGB, a pixel under half opacity becomes the key colour (when one is given) and
        any other pixel is flattened over the matte colour (0-255), the colour the picture
        will be shown on, so antialiased edges carry no fringe of the key. For RGBA, fully
        transparent pixels take the key colour, so they vanish whether a reader honours
        the alpha channel or the colour key.
        """
        out = bytearray()
        for r, g, b, a in self.px:
            if channels == 4:
                alpha = _byte(a)
                colour = bytes(key) if key is not None and alpha == 0 else bytes(_byte(v) for v in (r, g, b))
                out += colour + bytes([alpha])
            elif key is not None and a < 0.5:
                out += bytes(key)
            else:
                out += bytes(_byte(v * a + m / 255.0 * (1 - a)) for v, m in zip((r, g, b), matte))
        return out


def rgb(hex_text, alpha=1.0):
    """Colour (r, g, b, a) in 0..1 from "#rrggbb"."""
    v = int(hex_text.lstrip("#"), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha)


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def _byte(v):
    return max(0, min(255, int(math.floor(v * 255 + 0.5))))


def rounded_rect(x0, y0, x1, y1, radius):
    """Inside test of a rectangle with rounded corners (pixel-edge coordinates)."""

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

    return inside


# The 1024 x 768 design space of sprite descriptions: the engine converts a design value v to
# v * 781 // 1000 screen pixels across and v * 625 // 1000 down.
SCALE_X, SCALE_Y = 781, 625


def design(pixels, scale):
    """The smallest design value whose conversion truncates to `pixels`."""
    value = -(-pixels * 1000 // scale)
    if value * scale // 1000 != pixels:
        sys.exit("self-check failed: %d pixels have no design value at %d/1000" % (pixels, scale))
    return value


def design_rect(x, y, w, h):
    """A rectangle planned in screen pixels, in design values."""
    return design(x, SCALE_X), design(y, SCALE_Y), design(w, SCALE_X), design(h, SCALE_Y)


def disc(cx, cy, r):
    """Inside test of a disc (pixel-edge coordinates)."""
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def thick_line(a, b, half_width):
    """Inside test of a segment from a to b widened by half_width on each side."""
    (ax, ay), (bx, by) = a, b
    length2 = max((bx - ax) ** 2 + (by - ay) ** 2, 1e-9)

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2))
        return (x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2 <= half_width ** 2

    return inside
