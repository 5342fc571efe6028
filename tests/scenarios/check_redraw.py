#!/usr/bin/env python3
"""Drawing only what changed shows the same pictures as drawing every frame whole: a scenario's
scripts run twice with `--draw all`, once `--redraw full` and once `--redraw changed`, each
writing a hash of every frame's pixels as read back from the screen (`--frame-hashes`), and
every frame's hash must be the same, as must the traces.

    check_redraw.py --runner PATH --work DIR [--frame WxH] tests/scenarios/NAME"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_scenario import Failure, script_arguments, scenario_scripts  # noqa: E402

RUN_TIMEOUT_SECONDS = 600


def run_mode(runner, scripts, mode, work, frame):
    """The trace lines and the frame hash lines of every run of the scenario, in order."""
    data = tempfile.mkdtemp(prefix="velmora-redraw-data-")
    os.makedirs(work, exist_ok=True)
    trace, hashes = [], []
    try:
        for number, script in enumerate(scripts, start=1):
            hash_file = os.path.join(work, f"run{number}.hashes")
            extra = script_arguments(script)
            command = [runner, "--script", os.path.abspath(script), "--data", data] + extra
            if "--frame" not in extra:
                command += ["--frame", frame]
            command += ["--draw", "all", "--redraw", mode, "--frame-hashes", hash_file]
            done = subprocess.run(command, cwd=work, capture_output=True, text=True,
                                  errors="replace", timeout=RUN_TIMEOUT_SECONDS)
            if done.returncode != 0:
                raise Failure(f"{os.path.basename(script)} --redraw {mode}: the runner exited "
                              f"with {done.returncode}\ncommand: {shlex.join(command)}\n"
                              f"{done.stderr.rstrip()}")
            trace += [f"=== run {number}"] + done.stdout.splitlines()
            with open(hash_file) as f:
                hashes += [(number, line.split()) for line in f if line.strip()]
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return trace, hashes


def compare(name, full, changed):
    (full_trace, full_hashes), (changed_trace, changed_hashes) = full, changed
    if full_trace != changed_trace:
        for i, (a, b) in enumerate(zip(full_trace, changed_trace)):
            if a != b:
                raise Failure(f"{name}: the traces differ at line {i + 1}:\n  full:    {a}\n"
                              f"  changed: {b}")
        raise Failure(f"{name}: the traces differ in length ({len(full_trace)} and "
                      f"{len(changed_trace)} lines)")
    if not full_hashes:
        raise Failure(f"{name}: no frame was drawn")
    for (run, a), (_, b) in zip(full_hashes, changed_hashes):
        if a != b:
            raise Failure(f"{name}: run {run}, frame {a[0]} at {a[1]} s: the pixels differ "
                          f"(full {a[2]}, changed {b[2]})")
    if len(full_hashes) != len(changed_hashes):
        raise Failure(f"{name}: {len(full_hashes)} frames drawn in full, "
                      f"{len(changed_hashes)} with damage")
    return len(full_hashes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", required=True)
    # Scripts that name no frame size run smaller: every frame is rasterised twice, and a
    # frame of half a pixel per design point rounds every damaged box.
    parser.add_argument("--frame", default="384x512")
    parser.add_argument("scenario")
    args = parser.parse_args()
    name = os.path.basename(args.scenario)
    work = os.path.join(args.work, name)
    if os.path.isdir(work):
        shutil.rmtree(work)
    try:
        scripts = scenario_scripts(args.scenario)
        runs = [run_mode(args.runner, scripts, mode, os.path.join(work, mode), args.frame)
                for mode in ("full", "changed")]
        frames = compare(name, *runs)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAIL {failure}")
        return 1
    print(f"{name}: {frames} frames, the same pixels drawn whole and drawn where they changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
