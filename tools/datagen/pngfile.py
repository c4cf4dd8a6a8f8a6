"""Minimal PNG writer and reader (8-bit grey, RGB and RGBA, not interlaced).

Only the standard library is used, so the generators run on any machine with Python 3.
The writer picks a row filter per row by the usual smallest-sum heuristic, which keeps
the flat, mostly transparent pictures of the game small.
"""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_COLOUR_TYPES = {1: 0, 3: 2, 4: 6}  # channels -> PNG colour type


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_row(kind, row, prev, bpp):
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if kind == 0:
            p = 0
        elif kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) // 2
        else:
            p = _paeth(a, b, c)
        out[i] = (x - p) & 0xFF
    return out


def _cost(row):
    return sum(v if v < 128 else 256 - v for v in row)


def encode_png(width, height, pixels, channels, filters=(0, 1, 2, 3, 4)):
    """Returns the PNG bytes of width x height pixels given row by row as bytes.

    Each row takes the cheapest of the given row filters; large smooth pictures pass one
    filter (2, "up") to keep the pure-Python encoding fast."""
    if channels not in _COLOUR_TYPES:
        raise ValueError("channels must be 1, 3 or 4")
    stride = width * channels
    if len(pixels) != stride * height:
        raise ValueError("pixel data does not match %d x %d x %d" % (width, height, channels))
    raw = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        candidates = {k: _filter_row(k, row, prev, channels) for k in filters}
        kind = min(filters, key=lambda k: _cost(candidates[k])) if len(filters) > 1 else filters[0]
        raw.append(kind)
        raw += candidates[kind]
        prev = row
    header = struct.pack(">IIBBBBB", width, height, 8, _COLOUR_TYPES[channels], 0, 0, 0)
    return (_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))


def write_png(path, width, height, pixels, channels, filters=(0, 1, 2, 3, 4)):
    with open(path, "wb") as f:
        f.write(encode_png(width, height, bytes(pixels), channels, filters))


def read_png(path):
    """Reads a PNG this module can write; returns (width, height, channels, pixel bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != _SIGNATURE:
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {v: k for k, v in _COLOUR_TYPES.items()}.get(colour)
    if depth != 8 or interlace != 0 or channels is None:
        raise ValueError("%s: unsupported PNG layout" % path)
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            p = (0, a, b, (a + b) // 2, _paeth(a, b, c))[kind]
            row[i] = (row[i] + p) & 0xFF
        out += row
        prev = row
    return width, height, channels, bytes(out)
