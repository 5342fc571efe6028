#!/usr/bin/env python3
"""Random play: seeded scripts of taps, drags, one and two fingers, cancels, back keys,
background and foreground, surface changes and banner squeezes, played by velmora-headless
over every screen and activity. A run fails on a sanitizer report, a crash, a hang, a number
that is not finite in the trace, a trace line that is not valid UTF-8 (or a JSON line that
does not parse), or an exit status other than 0. A failing run is shrunk to a short script
that still fails the same way, written to WORK/failure-SEED.script.

    random_play.py --runner PATH [--work DIR] [--seeds 1,2,3] [--events N] [--jobs J]
                   [--timeout S] [--redraw-proof]

With --redraw-proof each script is played twice with every frame rasterised, drawn whole
(`--redraw full`) and drawn where it changed (`--redraw changed`), and a frame whose pixels
differ between the two (by `--frame-hashes`), or a trace that differs, is a fault too.

Each seed plays one route: the frame's screens (splash, main screen, level screen) or one of
the activities (the runner's table, `--activities`), reached through the level screen's
carousel, then random events. Taps favour
the places the scenario scripts touch (tests/scenarios/*.script: buttons, tools, the panels'
next buttons), so random play reaches what a child would press. Same seed, same script.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIOS = os.path.join(HERE, "..", "scenarios")

# The routes: how to get from launch to where the random events begin. The carousel opens on
# the first activity and turns once per arrow tap; the front card opens its activity.
SPLASH_PLAY = "tap 398 177"
MAIN_PLAY = "tap 499 416"
LEVEL_ARROW = "tap 688 160"
FRONT_CARD = "tap 384 550"
TO_LEVEL = ["wait 0.5", SPLASH_PLAY, "wait 1.5", MAIN_PLAY, "wait 2"]


def activities(runner):
    """The runner's table of the activities, in play order: one dict a row ("number",
    "folder", "layout", ...; `velmora-headless --activities`)."""
    done = subprocess.run([runner, "--activities"], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{runner} --activities failed ({done.returncode}): "
                         f"{done.stderr.strip()}")
    if done.stderr:
        raise SystemExit(f"{runner} --activities wrote to standard error: {done.stderr.strip()}")
    return [json.loads(line) for line in done.stdout.splitlines() if line.strip()]


def routes(table):
    """(name, script lines to where the events begin): the frame's screens, then each activity
    of `table` (from `activities`) by its folder's name, its number in the table's order."""
    found = [("frame", ["wait 0.5", SPLASH_PLAY, "wait 1.5"])]
    for row in table:
        turns = [LEVEL_ARROW, "wait 0.4"] * (row["number"] - 1)
        found.append((row["folder"], TO_LEVEL + turns + [FRONT_CARD, "wait 3"]))
    return found
SURFACES = [(768, 1024), (384, 512), (600, 1000), (540, 960), (1024, 768), (320, 320)]
SQUEEZES = ["89", "0", "-1", "100", "49", "abc", "", "-2", "5000", "2147483647"]
FAR = ["1e38", "-1e38", "3e38", "1e7", "-99999"]

NON_FINITE = re.compile(r"(?<![A-Za-z_])-?(nan|inf|infinity)(?![A-Za-z_])", re.IGNORECASE)
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       r"SUMMARY: UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL")
JSON_CHANNELS = ("dump", "state", "settings")
# The engine's own lines about a dropped touch or a damaged file quote what they refused.
QUOTING_LINES = ("Touch ", "Property list ", "Particle file ", "Skeleton file ", "Frame size ")
# Dump fields that are numbers: null there is a number that was not finite.
NUMBER_FIELDS = ("x", "y", "sx", "sy", "rot", "ax", "ay", "w", "h", "opacity")


def hotspots():
    """Every point a scenario script touches: the game's buttons, tools and panels."""
    points = set()
    for path in glob.glob(os.path.join(SCENARIOS, "*.script")):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                words = line.split("#", 1)[0].split()
                if len(words) >= 3 and words[0] in ("tap", "down"):
                    try:
                        points.add((float(words[1]), float(words[2])))
                    except ValueError:
                        pass
    return sorted(points) or [(384.0, 512.0)]


def supported(runner, command):
    """Whether the runner reads `command` (it checks the script before it starts the game)."""
    done = subprocess.run([runner, "--script", "-"], input=command + "\n", text=True,
                          capture_output=True, timeout=60)
    return not (done.returncode == 2 and "unknown command" in done.stderr)


class Generator:
    def __init__(self, seed, spots, two_fingers, cancel):
        self.rng = random.Random(seed)
        self.spots = spots
        self.two_fingers = two_fingers
        self.cancel = cancel

    def point(self):
        r = self.rng
        if r.random() < 0.6:
            x, y = r.choice(self.spots)
            return f"{x + r.uniform(-8, 8):.1f}", f"{y + r.uniform(-8, 8):.1f}"
        return f"{r.uniform(-20, 788):.1f}", f"{r.uniform(-20, 1044):.1f}"

    def event(self):
        """One event: a few script lines that belong together."""
        r = self.rng
        roll = r.random()
        if roll < 0.34:
            x, y = self.point()
            lines = [f"tap {x} {y}"]
        elif roll < 0.50:
            x1, y1 = self.point()
            x2, y2 = self.point()
            lines = [f"drag {x1} {y1} {x2} {y2} {r.randint(1, 10)}"]
        elif roll < 0.58 and self.two_fingers:
            (x1, y1), (x2, y2) = self.point(), self.point()
            lines = [f"down {x1} {y1}", "frames 1", f"down2 {x2} {y2}"]
            for _ in range(r.randint(1, 4)):
                (a, b), (c, d) = self.point(), self.point()
                lines += ["frames 1", f"move {a} {b}", f"move2 {c} {d}"]
            ends = [f"up2 {x2} {y2}", f"up {x1} {y1}"]
            r.shuffle(ends)
            lines += ["frames 1", ends[0], "frames 1", ends[1]]
        elif roll < 0.63 and self.cancel:
            (x1, y1), (x2, y2) = self.point(), self.point()
            lines = [f"down {x1} {y1}", "frames 2", f"move {x2} {y2}", "frames 1",
                     f"cancel {x2} {y2}"]
        elif roll < 0.70:
            lines = ["back"]
        elif roll < 0.75:
            lines = ["background", f"frames {r.randint(0, 5)}", "foreground"]
        elif roll < 0.78:
            w, h = r.choice(SURFACES)
            lines = [f"surface {w} {h}"]
        elif roll < 0.82:
            lines = [f"native ScaleMyView {r.choice(SQUEEZES)}".rstrip()]
        elif roll < 0.85:
            lines = [f"tap {r.choice(FAR)} {r.choice(FAR)}", f"drag 100 100 {r.choice(FAR)} 5 3"]
        elif roll < 0.88:
            lines = [r.choice(["dump", "state", "settings", "native isAdColonyAdAvailable",
                               "native AdColonyVideoShown", "native saveShareCallback"])]
        else:
            lines = [f"wait {r.choice([0.1, 0.3, 0.6, 1.2])}"]
        return lines + [f"frames {r.randint(1, 8)}"]


def script_text(prefix, events):
    lines = list(prefix)
    for event in events:
        lines += event
    lines += ["frames 2", "dump", "state", "settings"]
    return "\n".join(lines) + "\n"


def bad_number_in_dump(node):
    for field in NUMBER_FIELDS:
        if field in node and node[field] is None:
            return f"{node.get('type')} \"{node.get('name')}\" has {field} null"
    for child in node.get("children", []):
        found = bad_number_in_dump(child)
        if found:
            return found
    return None


def check_trace(raw):
    """The first fault in the trace, or None."""
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        return f"the trace is not valid UTF-8 ({error})"
    for line in text.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3:
            continue
        channel, body = parts[1], parts[2]
        if channel in JSON_CHANNELS:
            try:
                value = json.loads(body)
            except ValueError:
                return f"a {channel} line is not JSON: {body[:200]}"
            if channel == "dump" and isinstance(value, dict):
                found = bad_number_in_dump(value)
                if found:
                    return f"a number in the dump is not finite: {found}"
        elif NON_FINITE.search(body) and not body.startswith(QUOTING_LINES):
            return f"a number that is not finite: {line[:200]}"
    return None


def run(runner, text, timeout, work, trace=None):
    """Plays one script; returns (fault kind, detail) or None. `runner` is the runner's path or
    its command line; the trace's lines are added to `trace` when one is given."""
    command = [runner] if isinstance(runner, str) else list(runner)
    fd, path = tempfile.mkstemp(suffix=".script", dir=work)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    # Leaks are faults too: memory a run leaves unfreed at its end fails it.
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1"),
               UBSAN_OPTIONS="print_stacktrace=1")
    try:
        done = subprocess.run(command + ["--script", path], capture_output=True,
                              timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return ("hang", f"no end within {timeout} s")
    finally:
        os.remove(path)
    stderr = done.stderr.decode("utf-8", errors="replace")
    match = SANITIZER.search(stderr)
    if match:
        start = max(0, match.start() - 200)
        return ("sanitizer", stderr[start:start + 3000])
    if done.returncode < 0:
        return ("crash", f"killed by signal {-done.returncode}\n{stderr[-2000:]}")
    if done.returncode != 0:
        return ("exit", f"exit status {done.returncode}\n{stderr[-2000:]}")
    if trace is not None:
        trace.extend(done.stdout.decode("utf-8", errors="replace").splitlines())
    fault = check_trace(done.stdout)
    if fault:
        return ("trace", fault)
    return None


def run_proof(runner, text, timeout, work, trace=None):
    """`run` twice, whole frames and frames drawn where they changed; a frame whose pixels
    differ, or traces that differ, are a fault of the kind "redraw"."""
    command = [runner] if isinstance(runner, str) else list(runner)
    results = []
    for mode in ("full", "changed"):
        fd, hashes = tempfile.mkstemp(suffix=".hashes", dir=work)
        os.close(fd)
        lines = []
        try:
            fault = run(command + ["--draw", "all", "--redraw", mode, "--frame-hashes", hashes],
                        text, timeout, work, lines)
            with open(hashes) as f:
                frames = f.read().splitlines()
        finally:
            os.remove(hashes)
        if fault:
            return fault
        results.append((lines, frames))
    (full_trace, full_frames), (changed_trace, changed_frames) = results
    if full_trace != changed_trace:
        return ("redraw", "the traces differ between --redraw full and --redraw changed")
    for a, b in zip(full_frames, changed_frames):
        if a != b:
            return ("redraw", f"frame {a.split()[0]} at {a.split()[1]} s: the pixels differ "
                              f"(full {a.split()[2]}, changed {b.split()[2]})")
    if len(full_frames) != len(changed_frames):
        return ("redraw", "a different number of frames drawn")
    if trace is not None:
        trace.extend(full_trace)
    return None


def shrink(runner, prefix, events, kind, timeout, work, budget=40, check=run):
    """Delta debugging over the events: the fewest that still fail with the same kind."""
    tries = 0
    chunks = 2
    while len(events) >= 2 and tries < budget:
        size = max(1, len(events) // chunks)
        reduced = False
        for start in range(0, len(events), size):
            candidate = events[:start] + events[start + size:]
            tries += 1
            fault = check(runner, script_text(prefix, candidate), timeout, work)
            if fault and fault[0] == kind:
                events = candidate
                chunks = max(chunks - 1, 2)
                reduced = True
                break
            if tries >= budget:
                break
        if not reduced:
            if size == 1:
                break
            chunks = min(len(events), chunks * 2)
    return events


# Back keys, level buttons and next buttons lead out of an activity, to the level screen,
# whose carousel then shows that activity's card in front: this goes back in (anywhere else it
# is a tap and a pause like any other).
REENTER = ["wait 1.6", FRONT_CARD, "wait 2.6"]
REENTER_EVERY = 10


def events_of(seed, count, spots, two_fingers, cancel, all_routes):
    name, _ = all_routes[seed % len(all_routes)]
    generator = Generator(seed, spots, two_fingers, cancel)
    events = []
    for i in range(count):
        if name != "frame" and i % REENTER_EVERY == REENTER_EVERY - 1:
            events.append(list(REENTER))
        else:
            events.append(generator.event())
    return events


def play(args, seed, spots, two_fingers, cancel, all_routes):
    name, prefix = all_routes[seed % len(all_routes)]
    events = events_of(seed, args.events, spots, two_fingers, cancel, all_routes)
    check = run_proof if args.redraw_proof else run
    runner = args.runner
    if args.frame:
        runner = [args.runner, "--frame", args.frame]
    fault = check(runner, script_text(prefix, events), args.timeout, args.work)
    if not fault:
        return seed, name, None, None
    kind = fault[0]
    small = shrink(runner, prefix, events, kind, args.timeout, args.work, check=check)
    path = os.path.join(args.work, f"failure-{seed}.script")
    with open(path, "w") as f:
        f.write(f"# random play, seed {seed}, route {name}: {kind}\n")
        f.write(script_text(prefix, small))
    return seed, name, fault, path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--seeds", default="1,2,3,4,5",
                        help="comma-separated seeds, or FIRST-LAST")
    parser.add_argument("--events", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=240)
    parser.add_argument("--redraw-proof", action="store_true",
                        help="compare every frame's pixels drawn whole and where changed")
    parser.add_argument("--frame", default=None, help="the runner's frame size, WxH")
    args = parser.parse_args()
    if "-" in args.seeds:
        first, last = args.seeds.split("-", 1)
        seeds = list(range(int(first), int(last) + 1))
    else:
        seeds = [int(s) for s in args.seeds.split(",") if s]
    args.work = args.work or tempfile.mkdtemp(prefix="velmora-random-play-")
    os.makedirs(args.work, exist_ok=True)

    spots = hotspots()
    all_routes = routes(activities(args.runner))
    two_fingers = supported(args.runner, "down2 1 1")
    cancel = supported(args.runner, "cancel 1 1")
    print(f"random play: {len(seeds)} seeds, {args.events} events each, {len(spots)} places to "
          f"touch; two fingers {'on' if two_fingers else 'off (the runner has no down2)'}, "
          f"cancels {'on' if cancel else 'off (the runner has no cancel)'}", flush=True)
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args, seed, spots, two_fingers, cancel, all_routes)
                   for seed in seeds]
        for future in concurrent.futures.as_completed(futures):
            seed, name, fault, path = future.result()
            if not fault:
                print(f"seed {seed} ({name}): ok", flush=True)
                continue
            failures += 1
            print(f"FAIL seed {seed} ({name}): {fault[0]}: {fault[1]}", flush=True)
            with open(path) as f:
                print(f"shrunk to {path}:\n{f.read()}", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
