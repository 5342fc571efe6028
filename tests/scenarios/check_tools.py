#!/usr/bin/env python3
"""The content check of tools for a small hand: plays the whole chain (the contact sheets'
script, with a dump at every key moment instead of a shot) and checks in the dumps that

- every tool or item a child takes is at least 60 design points on its smaller side (its box is
  where a finger must go to touch it: the hit area);
- the two eye pads and the two cucumber slices, resting on their plates, do not overlap, so a
  finger takes the one it touches.

    check_tools.py --runner build/default/hosts/headless/velmora-headless \\
        --assets build/default/assets"""

import argparse
import json
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
CHAIN = ROOT / "content" / "sheets" / "chain.script"
SMALLEST = 60

# What a child takes or touches to work: the spa's tools and items (on the tray and in hand),
# the hair salon's tools and colour bottles, the make-up's and the wardrobe's categories and
# item thumbnails. Trays, plates and shadows are decor; a picture at scale 0 is never hit.
TAKEN = re.compile(
    r"^(SV_Panel_(?!Tool_Shadow|SnowMaskCucumberPlate)\w+|SV_PimpleSmoother_Use"
    r"|HV_Panel_(?!Tool_Shadow)\w+|HV_Color_Bottle_Part1"
    r"|MV_ThumbImage_\d+_Iteam_\d+|DV_ThumbImage_\d+_Iteam_\d+|MV_MainPanel_Obj_\d+"
    r"|Dressup_Button\d+)\.png$")
# Pairs that rest side by side and must not overlap where they rest.
APART = [("SV_Panel_EyeMarkRemover_L.png", "SV_Panel_EyeMarkRemover_R.png"),
         ("SV_Panel_SnowMaskCucumber.png", "SV_Panel_SnowMaskCucumber.png")]


def dumps(trace):
    for line in trace.splitlines():
        head, _, body = line.partition(" dump ")
        if body:
            yield head, json.loads(body)


def nodes(node, shown=True, parent=None):
    shown = shown and node.get("visible", True)
    yield node, shown, parent
    for child in node.get("children", []):
        yield from nodes(child, shown, node)


def check(trace):
    faults = []
    seen = set()
    taken = set()
    for time, root in dumps(trace):
        resting = {}
        for node, shown, parent in nodes(root):
            name, box = node.get("name", ""), node.get("box")
            if not box or not TAKEN.match(name):
                continue
            width, height = box[2] - box[0], box[3] - box[1]
            if width <= 0 or height <= 0:
                continue  # scale 0: never seen, never hit
            taken.add(name)
            side = min(width, height)
            if side < SMALLEST and (name, round(side, 1)) not in seen:
                seen.add((name, round(side, 1)))
                faults.append(f"{time}: {name} is {width:g} x {height:g} points, "
                              f"{side:g} on its smaller side (at least {SMALLEST})")
            if shown and node.get("rot", 0) == 0:
                resting.setdefault((id(parent), name), []).append(box)
        for first, second in APART:
            for key, boxes in resting.items():
                if key[1] != first:
                    continue
                others = resting.get((key[0], second), [])
                pairs = ([(boxes[i], boxes[j]) for i in range(len(boxes))
                          for j in range(i + 1, len(boxes))] if first == second
                         else [(a, b) for a in boxes for b in others])
                for a, b in pairs:
                    if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                        fault = f"{time}: {first} {a} and {second} {b} overlap where they rest"
                        if fault.split(": ", 1)[1] not in seen:
                            seen.add(fault.split(": ", 1)[1])
                            faults.append(fault)
    return faults, taken


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()

    script = re.sub(r"(?m)^shot .*$", "dump", CHAIN.read_text(encoding="utf-8"))
    run = subprocess.run([args.runner, "--assets", args.assets], input=script.encode(),
                         capture_output=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr.decode("utf-8", "replace"))
        sys.exit(f"check_tools: the runner failed ({run.returncode})")
    faults, taken = check(run.stdout.decode("utf-8"))
    # The walk must have met the tools at all, or the check proves nothing.
    for needed in ("SV_Panel_EyebrowRemover_Use.png", "SV_Panel_EyeMarkRemover_L.png",
                   "HV_Panel_Scissor.png", "MV_ThumbImage_1_Iteam_1.png",
                   "DV_ThumbImage_1_Iteam_1.png", "Dressup_Button1.png"):
        if needed not in taken:
            faults.append(f"the chain never showed {needed}")
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(f"check_tools: {len(faults)} fault(s)")
    print(f"check_tools: {len(taken)} pictures a child takes, all at least {SMALLEST} points")


if __name__ == "__main__":
    main()
