"""A small PNG reader (standard library only) for the tests that look at screenshots: 8-bit
RGB or RGBA, not interlaced, which is what the engine and the desktop window write."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PngError(Exception):
    pass


def read_png(path):
    """(width, height, rows): rows is a list of bytes objects of RGBA pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise PngError(f"{path} is not a PNG file")
    pos = len(SIGNATURE)
    header = None
    compressed = bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise PngError(f"{path}: only 8-bit RGB or RGBA without interlacing is read here")
    raw = zlib.decompress(bytes(compressed))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, row, previous, channels)
        rows.append(row)
        previous = row
    if channels == 3:
        rows = [bytes(b for i in range(0, len(r), 3) for b in (r[i], r[i + 1], r[i + 2], 255))
                for r in rows]
    return width, height, [bytes(r) for r in rows]


def unfilter(kind, row, previous, bpp):
    if kind == 0:
        return
    for i in range(len(row)):
        left = row[i - bpp] if i >= bpp else 0
        up = previous[i]
        if kind == 1:
            row[i] = (row[i] + left) & 0xFF
        elif kind == 2:
            row[i] = (row[i] + up) & 0xFF
        elif kind == 3:
            row[i] = (row[i] + ((left + up) >> 1)) & 0xFF
        elif kind == 4:
            up_left = previous[i - bpp] if i >= bpp else 0
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
            row[i] = (row[i] + predictor) & 0xFF
        else:
            raise PngError(f"unknown PNG filter {kind}")


def distinct_colours(rows, step=7, limit=64):
    """The number of distinct RGB colours over a grid of pixels (up to `limit`)."""
    seen = set()
    for y in range(0, len(rows), step):
        row = rows[y]
        for x in range(0, len(row) // 4, step):
            seen.add(row[4 * x:4 * x + 3])
            if len(seen) >= limit:
                return len(seen)
    return len(seen)


def pixel(rows, x, y):
    """(r, g, b) at x, y counted from the top left."""
    row = rows[y]
    return tuple(row[4 * x:4 * x + 3])
