#!/usr/bin/env python3
"""The settings store survives kills: velmora-headless writes and flushes the store over and
over and is killed (SIGKILL) at a random moment, a few hundred times, with one data folder.
After every kill the store file must be whole (well-formed, every key of a complete run still
there with a value of its type), and the next launch must read it without setting it aside. Same seed, same kill moments
(as far as the machine's speed allows).

    kill_store.py --runner PATH [--work DIR] [--kills N] [--seed S] [--jobs J]

With J jobs, J data folders are killed side by side, N / J times each.

Kills that land while a flush is writing leave its temporary file behind; the count of those
is printed, so a run shows that kills did land mid-flush.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

STORE = "SettingsStore.xml"
TEMPORARY = STORE + ".tmp-"
DAMAGED = STORE + ".damaged"
# Each line writes one key and flushes the whole store.
WRITES = ["native isAdColonyAdAvailable", "native AdColonyVideoShown"]
LINES_PER_RUN = 4000
TYPES = {"bool": lambda v: v in ("true", "false"), "int": int, "float": float, "double": float,
         "string": lambda v: True}


class Failure(Exception):
    pass


def read_store(folder):
    """The store file's entries, key to (type, value); Failure when it is not whole."""
    path = os.path.join(folder, STORE)
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise Failure(f"the store file cannot be read: {error}")
    if root.tag != "settings":
        raise Failure(f"the store file's root is <{root.tag}>")
    entries = {}
    for entry in root:
        key, kind, value = entry.get("key"), entry.get("type"), entry.get("value")
        if entry.tag != "entry" or key is None or kind not in TYPES or value is None:
            raise Failure(f"a broken entry: {ElementTree.tostring(entry)[:200]!r}")
        try:
            TYPES[kind](value)
        except ValueError:
            raise Failure(f"key {key!r}: {value!r} is not a {kind}")
        entries[key] = (kind, value)
    return entries


def script(path):
    with open(path, "w") as f:
        f.write("\n".join(WRITES[i % 2] for i in range(LINES_PER_RUN)) + "\n")


def launch_reads_it(runner, folder):
    """A launch that prints the store; it must not set the file aside."""
    done = subprocess.run([runner, "--data", folder, "--script", "-"], input="settings\n",
                          capture_output=True, text=True, errors="replace", timeout=120)
    if done.returncode != 0:
        raise Failure(f"a launch after the kills exited with {done.returncode}: {done.stderr[-500:]}")
    if "cannot be read" in done.stdout or os.path.exists(os.path.join(folder, DAMAGED)):
        raise Failure("a launch found the store damaged:\n" + done.stdout[-1000:])
    return done.stdout


def kill_once(runner, folder, script_path, delay):
    process = subprocess.Popen([runner, "--data", folder, "--script", script_path],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    process.kill()
    process.wait()


def kill_series(runner, work, kills, seed):
    """One data folder killed `kills` times; returns the number of kills that landed mid-flush."""
    folder = os.path.join(work, "data")
    os.makedirs(folder)
    script_path = os.path.join(work, "writes.script")
    script(script_path)
    rng = random.Random(seed)

    # A complete run first: every key it leaves must outlive every kill.
    done = subprocess.run([runner, "--data", folder, "--script", "-"],
                          input="\n".join(WRITES) + "\n", capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        raise Failure(f"the first run exited with {done.returncode}")
    kept = read_store(folder)

    # How long a run takes to reach its writes, so that the kills land among them.
    started = time.monotonic()
    launch_reads_it(runner, folder)
    launch = time.monotonic() - started

    mid_flush = 0
    for kill in range(kills):
        kill_once(runner, folder, script_path, rng.uniform(launch * 0.6, launch * 1.6))
        if any(name.startswith(TEMPORARY) for name in os.listdir(folder)):
            mid_flush += 1
        entries = read_store(folder)
        lost = sorted(set(kept) - set(entries))
        if lost:
            raise Failure(f"kill {kill + 1} lost keys: {lost}")
        if os.path.exists(os.path.join(folder, DAMAGED)):
            raise Failure(f"kill {kill + 1}: a launch set the store aside")
        if (kill + 1) % 100 == 0:
            launch_reads_it(runner, folder)
    launch_reads_it(runner, folder)
    return mid_flush, len(kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2, help="data folders killed side by side")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="velmora-kill-")
    if os.path.isdir(work):
        shutil.rmtree(work)
    shares = [args.kills // args.jobs + (1 if i < args.kills % args.jobs else 0)
              for i in range(args.jobs)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(kill_series, args.runner, os.path.join(work, f"series-{i}"), n,
                               args.seed * 1000 + i) for i, n in enumerate(shares)]
        try:
            results = [future.result() for future in futures]
        except Failure as failure:
            print(f"FAIL: {failure}", file=sys.stderr)
            return 1
    mid_flush = sum(r[0] for r in results)
    print(f"{args.kills} kills, {mid_flush} of them while a flush was writing: the store stayed "
          f"whole and kept its {results[0][1]} keys")
    return 0


if __name__ == "__main__":
    sys.exit(main())
