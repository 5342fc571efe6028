#!/usr/bin/env python3
"""`--draw needed` (the default) and `--draw all` give the same run: the same trace to the byte,
the same shots and the same captured picture. `needed` rasterises only the frames a shot
reads, yet its shots are real pictures, taken at the right moment: mid-transition, after a
touch, after the capture (which draws into a render texture whatever the mode).

    check_draw.py --runner PATH --work DIR"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import distinct_colours, read_png  # noqa: E402

# The splash, a round fade half-way, the main screen, its panel and its capture; then a shot
# right after a drag and the level screen. A smaller frame keeps the `all` run cheap.
SCRIPT = """\
wait 0.5
shot splash.png
tap 398 177
wait 0.25
shot fade.png
dump
wait 2
tap 57 970
wait 1.2
shot panel.png
tap 364 970
shot after_capture_tap.png
frames 1
shot capture.png
wait 2.2
drag 300 300 400 400 3
shot drag.png
tap 57 970
wait 1.2
tap 499 416
wait 2
state
shot level.png
"""
SHOTS = ["splash.png", "fade.png", "panel.png", "after_capture_tap.png", "capture.png",
         "drag.png", "level.png"]
CAPTURE = "Image_Save.png"


def run(runner, mode, work):
    os.makedirs(work)
    data = tempfile.mkdtemp(prefix="velmora-draw-data-")
    try:
        done = subprocess.run([runner, "--script", "-", "--data", data, "--frame", "384x512",
                               "--draw", mode], input=SCRIPT, cwd=work, capture_output=True,
                              text=True, timeout=600)
        if os.path.exists(os.path.join(data, CAPTURE)):
            shutil.copy(os.path.join(data, CAPTURE), os.path.join(work, CAPTURE))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return done


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    runs = {mode: run(args.runner, mode, os.path.join(args.work, mode))
            for mode in ("needed", "all")}

    failures = []
    for mode, done in runs.items():
        if done.returncode != 0:
            failures.append(f"--draw {mode}: the runner exited with {done.returncode}: "
                            f"{done.stderr.strip()}")
    if runs["needed"].stdout != runs["all"].stdout:
        failures.append("the traces of --draw needed and --draw all differ")
    if "file Image_Save.png PNG" not in runs["needed"].stdout:
        failures.append("the capture was not saved")
    for name in SHOTS + [CAPTURE]:
        needed, every = (os.path.join(args.work, m, name) for m in ("needed", "all"))
        if not (os.path.exists(needed) and os.path.exists(every)):
            failures.append(f"{name} is missing from a run")
            continue
        if not filecmp.cmp(needed, every, shallow=False):
            failures.append(f"{name} differs between --draw needed and --draw all")
        if distinct_colours(read_png(needed)[2]) < 8:
            failures.append(f"{name} looks blank under --draw needed")

    if failures:
        print("FAIL\n" + "\n".join(failures), file=sys.stderr)
        return 1
    print(f"the same trace ({runs['needed'].stdout.count(chr(10))} lines), {len(SHOTS)} shots and "
          "the capture under --draw needed and --draw all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
