#!/usr/bin/env python3
"""The runner's table of the activities (`velmora-headless --activities`) against the tree: the
rows numbered 1, 2, ... in play order, each activity's folders and scenario scripts there, its
card among the game's pictures, its layout file in the assets with the dictionary it cannot do
without. The test routes (random play, the damaged layouts, the surface memory) take their
activities from this table, so a row that points at nothing would leave an activity untested.

    check_activities.py --runner PATH --assets DIR --source DIR"""

import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hardening"))
from random_play import activities  # noqa: E402

FIELDS = ("number", "folder", "layer", "analytics", "card", "layout", "layoutNeeds")
# Where each activity has a folder of its own.
FOLDERS = ("Classes", "content", os.path.join("tests", "game"), "bench")


def pictures(source):
    """The game's picture names: the first column of content/pictures.tsv."""
    names = set()
    with open(os.path.join(source, "content", "pictures.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                names.add(line.split("\t", 1)[0])
    return names


def faults(rows, assets, source):
    found = []
    if not rows:
        return ["the table has no activity"]
    known = pictures(source)
    folders = set()
    for i, row in enumerate(rows, start=1):
        missing = [field for field in FIELDS if field not in row]
        if missing:
            found.append(f"row {i} has no {', '.join(missing)}: {row}")
            continue
        name = row["folder"]
        if row["number"] != i:
            found.append(f"row {i} ({name}) has the number {row['number']}")
        if name in folders:
            found.append(f"two rows have the folder {name}")
        folders.add(name)
        for parent in FOLDERS:
            if not os.path.isdir(os.path.join(source, parent, name)):
                found.append(f"{name}: no folder {parent}/{name}")
        if not glob.glob(os.path.join(source, "tests", "scenarios", f"{name}_*.script")):
            found.append(f"{name}: no scenario script tests/scenarios/{name}_*.script")
        if row["card"] not in known:
            found.append(f"{name}: its card {row['card']} is not in content/pictures.tsv")
        if row["layout"] is None:
            continue
        path = os.path.join(assets, row["layout"])
        if not os.path.isfile(path):
            found.append(f"{name}: its layout file {row['layout']} is not in the assets")
            continue
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        if not row["layoutNeeds"] or f"<key>{row['layoutNeeds']}</key>" not in text:
            found.append(f"{name}: {row['layout']} has no dictionary {row['layoutNeeds']}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    rows = activities(args.runner)
    found = faults(rows, args.assets, args.source)
    for fault in found:
        print(f"FAIL {fault}")
    print(f"{len(rows)} activities, {len(found)} faults")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
