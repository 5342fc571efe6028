#!/usr/bin/env python3
"""Damaged layout files of the activities: each activity's property list is damaged in
one way at a time (numbers that are not numbers, integers beyond an int, reals beyond any
screen, dictionaries where numbers belong, keys that are not UTF-8, a dictionary the activity
needs left out, negative counts, pages of no items, a cut file, no file), the game is played
into that activity and around it by random play's events, and it must run on: no sanitizer
report, crash, hang, number that is not finite in the trace, or exit status other than 0; and
where the engine can tell the file is damaged, a log line names it. A damage that finds
nothing to change in a file (no counts in the spa's) is not played there.

    damaged_layouts.py --runner PATH --assets DIR [--work DIR] [--jobs J] [--events N]
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import random_play  # noqa: E402


# The layouts hold keys with raw control characters, which XML parsers other than the game's
# refuse: the damage is done on the text.
NUMBER = re.compile(r"<(real|integer)>([^<]*)</(?:real|integer)>")
VALUE = re.compile(r"<(real|integer|string)>([^<]*)</(?:real|integer|string)>")


def cycling(pattern, make):
    def damage(text):
        count = [0]

        def replace(match):
            count[0] += 1
            return make(match, count[0])
        return pattern.sub(replace, text)
    return damage


damage_numbers = cycling(NUMBER, lambda m, i: f"<{m.group(1)}>"
                         f"{['nan', 'inf', '-1e999', '12abc'][i % 4]}</{m.group(1)}>")
huge_integers = cycling(NUMBER, lambda m, i: "<integer>99999999999</integer>"
                        if m.group(1) == "integer" else "<real>3.5e38</real>")
far_reals = cycling(NUMBER, lambda m, i: f"<real>{'1e30' if i % 2 else '-3e38'}</real>")
text_numbers = cycling(NUMBER, lambda m, i: f"<string>"
                       f"{['nan', 'inf', '1e300', '-99999999999'][i % 4]}</string>")
dicts_for_numbers = cycling(VALUE, lambda m, i: "<dict/>")

KEY = re.compile(r"<key>(.)")
COUNT = re.compile(r"(<key>TotalObject</key>\s*)<integer>[^<]*</integer>")
PER_PAGE = re.compile(r"(<key>AtATimeVisible</key>\s*)<integer>[^<]*</integer>")


def keys_not_utf8(text):
    # The byte 0xFF in place of each key's first letter (written back by surrogateescape).
    return KEY.sub("<key>\udcff", text)


def without_needed_dictionary(text, needs):
    """`needs`: the dictionary the activity cannot do without (its row's "layoutNeeds")."""
    if not needs:
        return text
    return text.replace(f"<key>{needs}</key>", f"<key>{needs}Gone</key>", 1)


def negative_counts(text):
    return COUNT.sub(lambda m: m.group(1) + "<integer>-3</integer>", text)


def pages_of_no_items(text):
    return PER_PAGE.sub(lambda m: m.group(1) + "<integer>0</integer>", text)


# (name, what it does to the file, whether the engine can tell and says so)
DAMAGES = [
    ("numbers that are not numbers", damage_numbers, True),
    ("integers beyond an int, reals beyond a float", huge_integers, True),
    ("reals beyond any screen", far_reals, False),
    ("numbers in text beyond any use", text_numbers, False),
    ("dictionaries where values belong", dicts_for_numbers, True),
    ("keys that are not UTF-8", keys_not_utf8, True),
    ("a dictionary the activity needs left out", without_needed_dictionary, True),
    ("negative counts", negative_counts, True),
    ("pages of no items", pages_of_no_items, True),
    ("a cut file", "cut", True),
    ("no file", "absent", True),
]


def damaged_assets(assets, work, layout, needs, damage):
    """A folder like `assets` (links to its files) with `layout` damaged."""
    folder = tempfile.mkdtemp(prefix="assets-", dir=work)
    for name in os.listdir(assets):
        if name != layout:
            os.symlink(os.path.join(assets, name), os.path.join(folder, name))
    source = os.path.join(assets, layout)
    target = os.path.join(folder, layout)
    if damage == "absent":
        return folder
    if damage == "cut":
        with open(source, "rb") as f:
            data = f.read()
        with open(target, "wb") as f:
            f.write(data[: len(data) // 2])
        return folder
    with open(target, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(damaged_text(source, needs, damage))
    return folder


def damaged_text(source, needs, damage):
    with open(source, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    return damage(text, needs) if damage.__code__.co_argcount == 2 else damage(text)


def changes(assets, layout, needs, damage):
    """Whether `damage` finds anything to change in the activity's file."""
    if not callable(damage):
        return True
    source = os.path.join(assets, layout)
    with open(source, encoding="utf-8", errors="surrogateescape") as f:
        return damaged_text(source, needs, damage) != f.read()


def run_case(args, routes, layout, needs, route, damage_name, damage, said):
    folder = damaged_assets(args.assets, args.work, layout, needs, damage)
    try:
        _, prefix = routes[route]
        events = random_play.events_of(route, args.events, random_play.hotspots(), True, True,
                                       routes)
        runner = [args.runner, "--assets", folder]
        trace = []
        fault = random_play.run(runner, random_play.script_text(prefix, events), args.timeout,
                                args.work, trace)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if fault:
        return f"{layout}, {damage_name}: {fault[0]}: {fault[1]}"
    if said and not any(" log " in line and layout in line for line in trace):
        with open(os.path.join(args.work, f"trace-{layout}-{route}.txt"), "w") as f:
            f.write("\n".join(trace))
        return f"{layout}, {damage_name}: no log line names the file"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--events", type=int, default=40)
    parser.add_argument("--timeout", type=float, default=240)
    args = parser.parse_args()
    args.assets = os.path.abspath(args.assets)
    args.work = args.work or tempfile.mkdtemp(prefix="velmora-layouts-")
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(args.work)
    # Each activity's layout file, played on the random-play route that opens the activity
    # (route n is activity n; route 0 is the frame's screens).
    table = random_play.activities(args.runner)
    routes = random_play.routes(table)
    cases = [(row["layout"], row["layoutNeeds"], row["number"], name, damage, said)
             for row in table if row["layout"]
             for name, damage, said in DAMAGES
             if os.path.exists(os.path.join(args.assets, row["layout"]))
             and changes(args.assets, row["layout"], row["layoutNeeds"], damage)]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(lambda case: run_case(args, routes, *case), cases):
            if result:
                failures.append(result)
                print(f"FAIL {result}", flush=True)
    print(f"{len(cases)} damaged layout files played, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
