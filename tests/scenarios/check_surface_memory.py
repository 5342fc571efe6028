#!/usr/bin/env python3
"""A re-created surface gives back what the one before it held: on every screen and in every
room, the runner's peak resident memory after 100 re-created surfaces (half of them between
background and foreground, as a phone returning with a new surface; half bare) is within 5 %
of its peak after 30, and within 15 % of its peak after one. (Mesa's software driver keeps
some memory of the first few re-creations for good: in the spa, with the most pictures, about
10 MB, reached by the fifth and never more; a leak grows with every one.)

Each figure is the median of three runs of the same script: a run's peak can come out a few MB
above or below its twin's (once, under a loaded CI machine, the splash's first two figures fell
3.7 MB short while the third did not), and a leak is in all three runs, not one. The runner
draws without Mesa's rasteriser threads (LP_NUM_THREADS=0): what those threads hold at a peak
depends on how far they lag behind under load, which is the machine's, not the game's.

    check_surface_memory.py --runner PATH [--rounds N] [--repeats N]"""

import argparse
import os
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hardening"))
from random_play import activities  # noqa: E402

TO_MAIN = "wait 0.5\ntap 398 177\nwait 2\n"
TO_LEVEL = TO_MAIN + "tap 524 416\nwait 2.5\n"


def to_activity(turns):
    return TO_LEVEL + "tap 688 160\nwait 0.7\n" * turns + "tap 384 550\nwait 3.2\n"


# What a player does in a room, once in, before the surfaces come and go, by the room's folder.
# In the spa the bubble brush has painted a stroke, so its reveal texture is in use and must
# come back with its picture every time.
IN_ROOM = {
    "spa": "down 261 141.2\nframes 1\nmove 300 400\nframes 1\nmove 400 420\nframes 1\n"
           "up 400 420\nwait 0.5\n",
}


def screens(runner):
    """Each screen as a player reaches it: the frame's, then every room of the runner's table
    of the activities."""
    found = {"splash": "wait 0.5\n", "main screen": TO_MAIN, "level screen": TO_LEVEL}
    for row in activities(runner):
        found[row["folder"]] = to_activity(row["number"] - 1) + IN_ROOM.get(row["folder"], "")
    return found


def rounds(count):
    lines = []
    for i in range(count):
        if i % 2 == 0:
            lines.append("background\nsurface 768 1024\nforeground\nframes 2\n")
        else:
            lines.append("surface 768 1024\nframes 2\n")
    return "".join(lines)


def run(runner, script):
    """Peak resident memory of one run, in MB (Linux reports ru_maxrss in KB)."""
    process = subprocess.Popen([runner, "--script", "-"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=dict(os.environ, LP_NUM_THREADS="0"))
    process.stdin.write(script.encode())
    process.stdin.close()
    errors = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        raise RuntimeError(f"the runner exited with {code}: {errors.decode().strip()}")
    return usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()

    counts = (1, 30, args.rounds)
    jobs = [(name, reach + rounds(count)) for name, reach in screens(args.runner).items()
            for count in counts]
    with ThreadPoolExecutor(max_workers=2) as pool:
        runs = list(pool.map(lambda script: run(args.runner, script),
                             [script for _, script in jobs for _ in range(args.repeats)]))
    peaks = [statistics.median(runs[i:i + args.repeats]) for i in range(0, len(runs), args.repeats)]

    failures = []
    for i in range(0, len(jobs), len(counts)):
        name = jobs[i][0]
        one, warm, many = peaks[i:i + len(counts)]
        steady = (many - warm) / warm * 100.0
        overall = (many - one) / one * 100.0
        print(f"{name}: {one:.1f} MB after 1 re-created surface, {warm:.1f} MB after 30, "
              f"{many:.1f} MB after {args.rounds} ({steady:+.1f} % on 30, {overall:+.1f} % on 1)")
        if steady > 5.0:
            failures.append(f"{name}: {steady:+.1f} % from 30 to {args.rounds} re-created surfaces")
        if overall > 15.0:
            failures.append(f"{name}: {overall:+.1f} % from 1 to {args.rounds} re-created surfaces")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
