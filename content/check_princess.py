#!/usr/bin/env python3
"""Checks the pictures drawn from the one model of the princess against the rooms' layouts,
and the hair strands' shading, by drawing them afresh from their table rows:

- the hair salon's and the spa's face pictures are open (clear) at both eye sprites'
  places, which come from the room's layout file and set-up, and skin just under each eye
  and between the eyes, so her eyes show where the game puts the irises;
- the make-up table's and the wardrobe's eye whites cover their eye balls' places;
- every strand picture is light (a tint shows its colour), shaded across the lock (its edges
  clearly darker than its crown, so a dye keeps the lock's volume) and round at both ends
  (narrower at the tip and at the very root than along the lock);
- the shampoo bubble is a cluster: its picture holds several separate glints;
- the wardrobe's and the make-up table's drawings (written by their draw.py from the model)
  are what their scripts write now, so a change to her face has reached those rooms too.

Run by CTest as "content_princess"; by hand: check_princess.py. Needs rsvg-convert.
Prints every problem, then "N passed, N failed"."""

import filecmp
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
CONTENT_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, CONTENT_DIR)

from assetgen import modules, pictures, templates  # noqa: E402
from check_assets import Checker, decode_png_rgba  # noqa: E402


class Ctx:
    content_dir = CONTENT_DIR


def rows_by_name():
    return {p.name: p for p in pictures.read_table(CONTENT_DIR)}


def draw(picture, folder):
    """The picture's pixels at its on-screen size (one pixel a point), rows top down."""
    svg, _ = pictures.source_svg(Ctx, picture)
    w, h = picture.view_size()
    path = os.path.join(folder, picture.name)
    svg_path = path + ".svg"
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-w", str(round(w)), "-h", str(round(h)), "-o", path, svg_path],
                   check=True)
    return decode_png_rgba(path)


def at(rows, x, y):
    """The pixel at (x, y) in points from the picture's top left, clamped to the picture."""
    y = max(0, min(len(rows) - 1, round(y)))
    x = max(0, min(len(rows[0]) - 1, round(x)))
    return rows[y][x]


def sprite_point(picture, centre, layer_point, squeeze):
    """Where a layer point falls in a picture whose sprite stands at `centre`."""
    w, h = picture.view_size()
    return (w / 2 + layer_point[0] - centre[0], h / 2 - (layer_point[1] - centre[1]) * squeeze)


def check_face(c, room, picture, centre, eyes, below_points, folder, squeeze=0.8):
    rows = draw(picture, folder)
    for name, eye in eyes.items():
        x, y = sprite_point(picture, centre, eye, squeeze)
        c.check(at(rows, x, y)[3] == 0, f"{room}: {picture.name} is open over the {name} eye sprite")
        below = sprite_point(picture, centre, (eye[0], eye[1] - below_points / squeeze), squeeze)
        c.check(at(rows, *below)[3] == 255, f"{room}: {picture.name} is skin under the {name} eye")
    (lx, ly), (rx, ry) = eyes.values()
    mid = sprite_point(picture, centre, ((lx + rx) / 2, (ly + ry) / 2), squeeze)
    c.check(at(rows, *mid)[3] == 255, f"{room}: {picture.name} is skin between the eyes")


def check_faces(c, table, folder):
    with open(os.path.join(CONTENT_DIR, "hair", "plists", "HairSalonConfig.json"), encoding="utf-8") as f:
        hair = json.load(f)

    def point(key):
        return hair[key]["PosX"], hair[key]["PosY"]

    check_face(c, "hair", table["HV_Character_Body.png"], point("Character_Body"),
               {"left": point("Character_EyeLance1"), "right": point("Character_EyeLance2")}, 42, folder)
    whites = draw(table["HV_Character_EyeWhitePart.png"], folder)
    for key in ("Character_EyeLance1", "Character_EyeLance2"):
        x, y = sprite_point(table["HV_Character_EyeWhitePart.png"], point("Character_EyeWhitePart"),
                            point(key), 0.8)
        c.check(at(whites, x, y)[3] == 255, f"hair: the eye whites lie under {key}")
    with open(os.path.join(CONTENT_DIR, "spa", "plists", "SpaConfig.json"), encoding="utf-8") as f:
        spa = json.load(f)
    # the spa's set-up places the irises at (290, 552) and (471, 552)
    body = spa["CharacterBody"]
    check_face(c, "spa", table["Character_Body.png"], (body["PosX"], body["PosY"]),
               {"left": (290, 552), "right": (471, 552)}, 80, folder)


def check_strands(c, table, folder):
    for name in ("HV_Straight_Hair_1.png", "HV_Straight_Hair_2.png", "HV_Curl_Hair_1.png",
                 "HV_Curl_Hair_2.png", "HV_Soft_Curl_Hair_1.png", "HV_Soft_Curl_Hair_2.png"):
        rows = draw(table[name], folder)
        height = len(rows)

        def covered(y):
            return [p for p in rows[y] if p[3] == 255]

        def width(y):
            return len([p for p in rows[y] if p[3] > 127])

        lock = [p for y in range(height // 5, height * 4 // 5) for p in covered(y)]
        levels = [(p[0] + p[1] + p[2]) / 3 for p in lock]
        c.check(lock and max(levels) >= 235, f"{name} is light at its crown (a tint shows its colour)")
        c.check(lock and min(levels) <= 0.75 * max(levels), f"{name} is shaded: darker at its edges")
        c.check(all(p[0] == p[1] == p[2] for p in lock), f"{name} is grey: its shading is all luminance")
        along = max(width(y) for y in range(height // 2, height * 9 // 10))
        tip = max(width(y) for y in range(0, 12))
        root = width(height - 2)
        c.check(tip < along * 0.6, f"{name} narrows to a round tip ({tip} against {along})")
        c.check(root < along * 0.8, f"{name} has a round root end ({root} against {along})")


def check_bubble(c, table, folder):
    rows = draw(table["HV_ShampooBubble.png"], folder)
    glints = 0
    seen = set()
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if p[3] == 255 and min(p[:3]) >= 250 and (x, y) not in seen:
                # flood the white glint so each counts once
                stack = [(x, y)]
                while stack:
                    px, py = stack.pop()
                    if (px, py) in seen or not (0 <= py < len(rows) and 0 <= px < len(row)):
                        continue
                    q = rows[py][px]
                    if not (q[3] == 255 and min(q[:3]) >= 250):
                        continue
                    seen.add((px, py))
                    stack.extend(((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)))
                glints += 1
    c.check(glints >= 5, f"HV_ShampooBubble.png is a cluster of bubbles ({glints} glints)")


def check_drawn_rooms(c, folder):
    for room in ("dressup", "makeup"):
        module = modules.load_file(f"draw_{room}", os.path.join(CONTENT_DIR, room, "draw.py"))
        out = os.path.join(folder, room)
        os.makedirs(os.path.join(out, "svg"))
        os.makedirs(os.path.join(out, "plists"))
        module.HERE, module.SVG_DIR = out, os.path.join(out, "svg")
        module.main()
        stale = []
        for base, _, files in os.walk(out):
            for name in files:
                written = os.path.join(base, name)
                kept = os.path.join(CONTENT_DIR, room, os.path.relpath(written, out))
                if not (os.path.exists(kept) and filecmp.cmp(written, kept, shallow=False)):
                    stale.append(os.path.relpath(kept, CONTENT_DIR))
        c.check(not stale, f"{room}/draw.py's outputs are up to date (run it again: {', '.join(stale[:5])})")


def main():
    c = Checker()
    table = rows_by_name()
    with tempfile.TemporaryDirectory() as folder:
        check_faces(c, table, folder)
        check_strands(c, table, folder)
        check_bubble(c, table, folder)
        check_drawn_rooms(c, folder)
    print(f"{c.passed} passed, {c.failed} failed")
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
