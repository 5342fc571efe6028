#!/usr/bin/env python3
"""Checks the atlas packer (content/packer/atlas_pack.cpp) on tiny pictures: the plan places
every picture on a page with its padding and no two overlap, a page takes more than one row,
a picture too large for a page or of another size than planned is refused by name, and a
composed page holds each picture premultiplied with its edge pixels repeated into the padding.

    check_atlas_pack.py --packer PATH"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
CONTENT_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, CONTENT_DIR)

from assetgen import png  # noqa: E402
from check_assets import decode_png_rgba  # noqa: E402

PADDING = 2


def run(packer, args, lines):
    return subprocess.run([packer] + args, input="".join(lines), capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--packer", required=True)
    packer = parser.parse_args().packer
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory(prefix="velmora-atlas-") as work:
        # a: 3 x 2, left column red, the rest green at half alpha; b: 2 x 2 blue; c: 5 x 1.
        a = os.path.join(work, "a.png")
        png.write_rgba(a, 3, 2, lambda x, y: (255, 0, 0, 255) if x == 0 else (0, 255, 0, 128))
        b = os.path.join(work, "b.png")
        png.write_rgba(b, 2, 2, lambda x, y: (0, 0, 255, 255))
        sizes = {"a.png": (3, 2), "b.png": (2, 2), "c.png": (5, 1)}

        done = run(packer, ["plan", "16", str(PADDING)],
                   [f"{n} {w} {h}\n" for n, (w, h) in sizes.items()])
        check(done.returncode == 0, f"plan failed: {done.stderr}")
        pages, frames = [], {}
        for line in done.stdout.splitlines():
            words = line.split()
            if words[0] == "page":
                pages.append((int(words[2]), int(words[3])))
            else:
                frames[words[1]] = tuple(int(v) for v in words[2:])
        check(len(pages) == 1 and set(frames) == set(sizes), f"one page holds all: {done.stdout}")
        boxes = []
        for name, (page, x, y, w, h) in frames.items():
            check((w, h) == sizes[name], f"{name} keeps its size")
            check(x >= PADDING and y >= PADDING and x + w + PADDING <= pages[page][0]
                  and y + h + PADDING <= pages[page][1], f"{name} and its padding lie on the page")
            boxes.append((x - PADDING, y - PADDING, x + w + PADDING, y + h + PADDING))
        for i, p in enumerate(boxes):
            for q in boxes[i + 1:]:
                check(p[2] <= q[0] or q[2] <= p[0] or p[3] <= q[1] or q[3] <= p[1],
                      f"padded boxes {p} and {q} do not overlap")

        many = run(packer, ["plan", "16", str(PADDING)], [f"p{i} 10 10\n" for i in range(3)])
        check(many.returncode == 0 and many.stdout.count("page ") == 3,
              f"pictures that do not fit one page go on more pages: {many.stdout}")
        big = run(packer, ["plan", "16", str(PADDING)], ["huge.png 20 4\n"])
        check(big.returncode != 0 and "huge.png" in big.stderr, "a picture too large is named")

        page_w, page_h = pages[0]
        out = os.path.join(work, "page.png")
        listing = [f"{a} {frames['a.png'][1]} {frames['a.png'][2]} 3 2\n",
                   f"{b} {frames['b.png'][1]} {frames['b.png'][2]} 2 2\n"]
        done = run(packer, ["compose", out, str(page_w), str(page_h), str(PADDING)], listing)
        check(done.returncode == 0, f"compose failed: {done.stderr}")
        if done.returncode == 0:
            rows = decode_png_rgba(out)
            _, ax, ay, _, _ = frames["a.png"]
            check(rows[ay][ax] == (255, 0, 0, 255), "a's red corner")
            check(rows[ay][ax + 1] == (0, 128, 0, 128), "a's green is premultiplied")
            check(rows[ay - 2][ax - 2] == (255, 0, 0, 255), "the padding repeats the corner")
            check(rows[ay + 3][ax + 4] == (0, 128, 0, 128), "the padding repeats the far edge")
            _, bx, by, _, _ = frames["b.png"]
            check(rows[by + 1][bx + 3] == (0, 0, 255, 255), "b's padding")
        wrong = run(packer, ["compose", out, str(page_w), str(page_h), str(PADDING)],
                    [f"{b} {frames['a.png'][1]} {frames['a.png'][2]} 3 2\n"])
        check(wrong.returncode != 0 and "b.png" in wrong.stderr,
              "a picture of another size than planned is refused by name")

    if failures:
        print("FAIL\n" + "\n".join(failures), file=sys.stderr)
        return 1
    print("the packer plans, pads, premultiplies and refuses as it should")
    return 0


if __name__ == "__main__":
    sys.exit(main())
