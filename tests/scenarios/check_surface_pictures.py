#!/usr/bin/env python3
"""Render textures come back with their pictures after a re-created surface: spa_surface.script
paints a bubble stroke, then re-creates the surface in the foreground and again between
background and foreground; each shot after it must show the face as the shot before did (the
point (384, 600) of the face is never black), and the next stroke must still paint.

    check_surface_pictures.py --runner PATH --work DIR"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import pixel, read_png  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spa_surface.script")
FACE = (384, 600)
# The face area in design points (x0, y0, x1, y1), where the reveal texture shows.
FACE_AREA = (200, 300, 570, 700)
# Per channel, for the mean over the face area and for any single probe.
MEAN_TOLERANCE = 1.0
PROBE_TOLERANCE = 8


def at_design(rows, x, y):
    return pixel(rows, x, 1023 - y)


def mean_difference(a, b):
    total, count = 0, 0
    x0, y0, x1, y1 = FACE_AREA
    for y in range(y0, y1, 3):
        for x in range(x0, x1, 3):
            pa, pb = at_design(a, x, y), at_design(b, x, y)
            total += sum(abs(pa[c] - pb[c]) for c in range(3))
            count += 3
    return total / count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(args.work)
    done = subprocess.run([args.runner, "--script", SCRIPT], cwd=args.work,
                          capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        print(f"FAIL the runner exited with {done.returncode}: {done.stderr.strip()}")
        return 1
    shots = {}
    for name in ("before", "after_surface", "after_return", "painted_after"):
        width, height, rows = read_png(os.path.join(args.work, name + ".png"))
        if (width, height) != (768, 1024):
            print(f"FAIL {name}.png is {width}x{height}")
            return 1
        shots[name] = rows

    failures = []
    before = shots["before"]
    face = at_design(before, *FACE)
    if max(face[:3]) < 40:
        failures.append(f"the face is black before any re-created surface: {face}")
    for name in ("after_surface", "after_return"):
        probe = at_design(shots[name], *FACE)
        if max(probe[:3]) < 40 or any(abs(probe[c] - face[c]) > PROBE_TOLERANCE for c in range(3)):
            failures.append(f"{name}: the face at {FACE} is {probe[:3]}, before it was {face[:3]}")
        difference = mean_difference(before, shots[name])
        print(f"{name}: mean difference over the face {difference:.2f}")
        if difference > MEAN_TOLERANCE:
            failures.append(f"{name}: the face differs from before by {difference:.2f} a channel")
    painted = mean_difference(shots["after_return"], shots["painted_after"])
    print(f"painted_after: the stroke changed the face by {painted:.2f}")
    if painted < 0.5:
        failures.append("the stroke after the re-created surfaces painted nothing")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
