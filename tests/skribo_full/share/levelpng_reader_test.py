"""Reads the files our level-picture code writes with nothing but struct and zlib: a saved
level picture, the same picture stamped with a web identity, and the upload thumbnail. Checks
signature, CRCs, header, chunk order, texts, the inflated and unfiltered pixels against the
drawing they came from, and that ImageMagick's identify accepts each file at its size. Then a
shipped level saved by the tool: its picture shows something and it carries the level.

usage: levelpng_reader_test.py LEVELPNG_FIXTURE LEVELPNG_TOOL WORK_FOLDER SHIPPED_LEVEL
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
LEVEL = '<Level version="1.7.0" >\n  <Ball x="120" y="300" />\n  <Text>a &amp; b</Text>\n</Level>\n'


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def read_chunks(path):
    data = open(path, "rb").read()
    check(data[:8] == SIGNATURE, path + ": no PNG signature")
    chunks = []
    at = 8
    while at < len(data):
        check(at + 12 <= len(data), path + ": a chunk runs past the end")
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        check(zlib.crc32(kind + body) & 0xFFFFFFFF == crc, path + ": bad CRC in " + kind.decode("latin-1"))
        chunks.append((kind.decode("latin-1"), body))
        at += 12 + length
    check(at == len(data), path + ": bytes after the last chunk")
    return chunks


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height):
    stride = width * 4
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            upper_left = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, upper_left)) & 255
            else:
                check(kind == 0, "unknown filter %d" % kind)
        rows.append(bytes(line))
        previous = line
    check(at == len(raw), "image data of the wrong length")
    return rows


def read_picture(path):
    """Answers (width, height, rows of RGBA bytes, texts as (key, text) in order)."""
    chunks = read_chunks(path)
    kinds = [kind for kind, _ in chunks]
    check(kinds[0] == "IHDR" and kinds[-1] == "IEND", path + ": header or end out of place")
    first_idat = kinds.index("IDAT")
    last_idat = len(kinds) - 1 - kinds[::-1].index("IDAT")
    check(all(kind == "IDAT" for kind in kinds[first_idat:last_idat + 1]), path + ": image data split")
    check(all(kind == "tEXt" for kind in kinds[last_idat + 1:-1]), path + ": " + " ".join(kinds))
    check(first_idat == 1, path + ": chunks before the image data: " + " ".join(kinds))
    width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    check((depth, colour, compression, filtering, interlace) == (8, 6, 0, 0, 0), path + ": not 8-bit RGBA")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == "IDAT"))
    texts = []
    for kind, body in chunks:
        if kind == "tEXt":
            key, _, text = body.partition(b"\0")
            texts.append((key.decode("latin-1"), text.decode("latin-1")))
    return width, height, unfilter(raw, width, height), texts


def pixel(rows, x, y):
    return tuple(rows[y][x * 4:x * 4 + 4])


def drawing(x, y):
    return (x % 256, y % 256, (x * y) % 256, (x + y) % 256)


def identify(path, width, height):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True)
    check(out.returncode == 0, "identify refuses " + path + ": " + out.stderr)
    check(out.stdout.strip() == "%d %d" % (width, height), "identify sees " + out.stdout)


def main():
    fixture, tool, work, shipped = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    level_xml = os.path.join(work, "level.xml")
    saved = os.path.join(work, "saved.png")
    stamped = os.path.join(work, "stamped.png")
    thumb = os.path.join(work, "thumb.png")
    open(level_xml, "w").write(LEVEL)
    subprocess.run([fixture, level_xml, saved], check=True)

    width, height, rows, texts = read_picture(saved)
    check((width, height) == (256, 192), "saved picture is %dx%d" % (width, height))
    check([key for key, _ in texts] == ["SkriboLevel", "Checksum", "Version"], "texts %r" % texts)
    check(texts[0][1].startswith('<Level version="1.7.0" >') and "a &amp; b" in texts[0][1], texts[0][1])
    check(len(texts[1][1]) == 32 and texts[1][1].isalpha() and texts[1][1].islower(), "checksum " + texts[1][1])
    check(texts[2][1] == "1.0.0", "version " + texts[2][1])
    for y in range(height):
        for x in range(width):
            check(pixel(rows, x, y) == drawing(2 * x, 2 * y), "saved pixel (%d, %d)" % (x, y))
    identify(saved, 256, 192)

    shutil.copy(saved, stamped)
    subprocess.run([tool, "stamp", stamped, "42", thumb], check=True)
    _, _, stamped_rows, stamped_texts = read_picture(stamped)
    check(stamped_texts == texts + [("WebId", "42")], "stamped texts %r" % stamped_texts)
    check(stamped_rows == rows, "stamping changed the pixels")
    identify(stamped, 256, 192)

    width, height, thumb_rows, thumb_texts = read_picture(thumb)
    check((width, height) == (128, 96), "thumbnail is %dx%d" % (width, height))
    check(thumb_texts == [("WebId", "42")], "thumbnail texts %r" % thumb_texts)
    for y in range(height):
        for x in range(width):
            check(pixel(thumb_rows, x, y) == drawing(4 * x, 4 * y), "thumbnail pixel (%d, %d)" % (x, y))
    identify(thumb, 128, 96)

    loaded = subprocess.run([tool, "load", stamped], capture_output=True, text=True, check=True).stdout
    check('<Ball x="120" y="300" >' in loaded and "a &amp; b" in loaded, "levelpng load printed " + loaded)

    check_shipped_level(tool, shipped, os.path.join(work, "shipped.png"))
    print("PASS")


def check_shipped_level(tool, level, picture):
    """The tool paints a real level headless: strokes over a good part of the picture, in more
    than one colour, and the level in the current version behind them."""
    subprocess.run([tool, "save", level, picture], check=True)
    width, height, rows, texts = read_picture(picture)
    check((width, height) == (256, 192), "shipped picture is %dx%d" % (width, height))
    check([key for key, _ in texts] == ["SkriboLevel", "Checksum", "Version"], "shipped texts %r" % texts)
    check(texts[0][1].startswith('<Level version="1.7.0"'), "shipped level " + texts[0][1][:80])
    painted = [pixel(rows, x, y) for y in range(height) for x in range(width) if pixel(rows, x, y)[3] > 0]
    check(len(painted) > width * height // 50, "only %d painted pixels" % len(painted))
    check(len(set(p[:3] for p in painted)) > 3, "the picture has a single colour")
    identify(picture, 256, 192)
    loaded = subprocess.run([tool, "load", picture], capture_output=True, text=True, check=True).stdout
    check("<Collectable" in loaded and "<World" in loaded, "levelpng load printed " + loaded[:200])


main()
