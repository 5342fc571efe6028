"""Just enough PNG for the generator: read a picture's size, write exact RGBA pixels."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_size(path):
    """(width, height) from the IHDR chunk; ValueError when the file is no PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != SIGNATURE or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_rgba(path, width, height, pixel):
    """Write a non-interlaced 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a), y from the top.
    No time or text chunks, so the bytes depend on the pixels only."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(pixel(x, y))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
