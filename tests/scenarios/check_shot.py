#!/usr/bin/env python3
"""`shot FILE` saves what is on screen after the last frame, as a PNG of the surface's size,
relative to the runner's current folder; after `surface W H` the next frame fills the new
size with the same picture, stretched.

    check_shot.py --runner PATH --work DIR"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import distinct_colours, pixel, read_png  # noqa: E402

SCRIPT = """\
shot before.png
wait 1
shot splash.png
surface 600 800
shot resized-before-frame.png
frames 1
shot shots/splash-600x800.png
"""

# Design points that the splash covers with its picture, to compare across sizes.
PROBES = [(384, 512), (398, 177), (100, 900), (700, 100)]
TOLERANCE = 48


def at_design(rows, width, height, x, y):
    return pixel(rows, min(width - 1, int(x * width / 768)), min(height - 1, int((1024 - y) * height / 1024)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(os.path.join(args.work, "shots"))

    done = subprocess.run([args.runner, "--script", "-"], input=SCRIPT, cwd=args.work,
                          capture_output=True, text=True, timeout=300)
    failures = []
    if done.returncode != 0:
        failures.append(f"the runner exited with {done.returncode}: {done.stderr.strip()}")
    shots = {}
    for name, size in (("before.png", (768, 1024)), ("splash.png", (768, 1024)),
                       ("resized-before-frame.png", (600, 800)),
                       ("shots/splash-600x800.png", (600, 800))):
        path = os.path.join(args.work, name)
        if not os.path.exists(path):
            failures.append(f"{name} was not written (relative to the runner's folder)")
            continue
        width, height, rows = read_png(path)
        if (width, height) != size:
            failures.append(f"{name} is {width}x{height}, not {size[0]}x{size[1]}")
        shots[name] = (width, height, rows)

    if "before.png" in shots and distinct_colours(shots["before.png"][2]) != 1:
        failures.append("before the first frame the screen should be one colour")
    if "splash.png" in shots and distinct_colours(shots["splash.png"][2]) < 8:
        failures.append("splash.png looks blank: the splash was not drawn")
    if "splash.png" in shots and "shots/splash-600x800.png" in shots:
        big, small = shots["splash.png"], shots["shots/splash-600x800.png"]
        for x, y in PROBES:
            a = at_design(big[2], big[0], big[1], x, y)
            b = at_design(small[2], small[0], small[1], x, y)
            if max(abs(p - q) for p, q in zip(a, b)) > TOLERANCE:
                failures.append(f"design point ({x}, {y}) is {a} at 768x1024 but {b} at 600x800")

    if failures:
        print("FAIL\n" + "\n".join(failures), file=sys.stderr)
        return 1
    print("shots written at the surface's size, the splash on them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
