"""Stored pictures of shots (standard library only): a shot is kept as a thumbnail, each pixel
the mean of a block of the shot, so a reference stays small and two GL drivers that differ in
the last bit of a pixel still agree; a broken draw path (nothing drawn, a missing picture, wrong
colours, a flipped or shifted screen) changes whole blocks."""

import struct
import zlib

from png_reader import read_png

# Thumbnail pixels a side of the block they stand for.
BLOCK = 4
# A thumbnail pixel matches when every channel is within this much of the stored one...
CHANNEL_TOLERANCE = 10
# ...and a picture matches when no more than this share of its pixels does not.
MISMATCH_SHARE = 0.005


def thumbnail(path):
    """(width, height, rows of RGB bytes) of the shot at `path`, BLOCK times smaller."""
    width, height, rows = read_png(path)
    tw, th = width // BLOCK, height // BLOCK
    out = []
    for ty in range(th):
        sums = [0] * (tw * 3)
        for y in range(ty * BLOCK, ty * BLOCK + BLOCK):
            row = rows[y]
            for tx in range(tw):
                base = tx * BLOCK * 4
                for c in range(3):
                    sums[tx * 3 + c] += sum(row[base + c:base + BLOCK * 4:4])
        out.append(bytes((s + BLOCK * BLOCK // 2) // (BLOCK * BLOCK) for s in sums))
    return tw, th, out


def write_rgb(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def read_rgb(path):
    width, height, rows = read_png(path)
    return width, height, [bytes(b for i in range(0, len(r), 4) for b in r[i:i + 3]) for r in rows]


def differences(stored, actual):
    """None when the thumbnails match; otherwise what differs, in words."""
    (sw, sh, srows), (aw, ah, arows) = stored, actual
    if (sw, sh) != (aw, ah):
        return f"the thumbnail is {aw}x{ah}, the stored one {sw}x{sh}"
    off, worst, first = 0, 0, None
    for y in range(sh):
        for x in range(sw):
            a, b = srows[y][x * 3:x * 3 + 3], arows[y][x * 3:x * 3 + 3]
            delta = max(abs(p - q) for p, q in zip(a, b))
            worst = max(worst, delta)
            if delta > CHANNEL_TOLERANCE:
                off += 1
                if first is None:
                    first = (x * BLOCK, y * BLOCK, tuple(a), tuple(b))
    if off <= MISMATCH_SHARE * sw * sh:
        return None
    x, y, a, b = first
    return (f"{off} of {sw * sh} blocks differ (largest channel difference {worst}); the first "
            f"at pixel ({x}, {y}) from the top left: stored {a}, now {b}")
