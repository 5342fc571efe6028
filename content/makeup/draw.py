#!/usr/bin/env python3
"""The make-up table's drawings and layout: writes svg/*.svg, pictures.tsv and
plists/MakeUpConfig.json in this folder. Run it by hand after changing it
(python3 content/makeup/draw.py); the build reads only what it writes.

The princess is the wardrobe's princess (content/dressup/draw.py), seen close up: the same
parts, boxes and item lists, drawn here at M points a princess unit, her eyes (princess y
EYE_Y) at screen height EYES_AT, her middle at x MIDDLE. So make-up item k of the hair, the
eye colour, the lips, the blush, the eyelashes, the eye shadow and the tiara is the wardrobe's
picture k of the same thing.

Her parts live in a layer scaled (1.15, 0.8) about the window's centre: a picture shown there
is stored 1 / 1.15 times as wide and 1 / 0.8 times as tall as it looks ("shown at" 1.15x0.8),
and a screen point (x, y) is (384 + (x - 384) / 1.15, 512 + (y - 512) / 0.8) in the layer."""

import importlib.util
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SVG_DIR = os.path.join(HERE, "svg")

# Run by hand, outside the generator's path: it loads the wardrobe's drawing itself.
_wardrobe = importlib.util.spec_from_file_location(
    "wardrobe", os.path.join(os.path.dirname(HERE), "dressup", "draw.py"))
W = importlib.util.module_from_spec(_wardrobe)
_wardrobe.loader.exec_module(W)

M = 1.75                   # points a princess unit
LAYER_SX, LAYER_SY = 1.15, 0.8
MIDDLE = 300               # her middle, screen x
EYES_AT = 640              # her eyes, screen y


def screen_point(px, py):
    return MIDDLE + M * px, EYES_AT - M * (py - W.EYE_Y)


def layer_point(sx, sy):
    return round(384 + (sx - 384) / LAYER_SX), round(512 + (sy - 512) / LAYER_SY)


class Box(W.Box):
    def view(self):
        return M * self.w, M * self.h

    def pixels(self):
        return round(M * self.w / LAYER_SX), round(M * self.h / LAYER_SY)

    def position(self):
        return layer_point(*screen_point(self.x0 + self.w / 2, self.y0 + self.h / 2))


def box(name):
    b = W.BOXES[name]
    return Box(b.x0, b.y0, b.w, b.h)


# the face with her neck and shoulders; the cut at the bottom lies under the main panel
CHARACTER = Box(-100, -600, 200, 370)


def princess_svg(b, body):
    vw, vh = b.view()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {vw:.2f} {vh:.2f}">\n'
            f'  <g transform="scale({M}) translate({-b.x0} {-b.y0})">\n{body}\n  </g>\n</svg>\n')


def categories():
    """(box name, [overlay body per item from 0], thumbnail box name) in the table's order."""
    return [
        ("hair", [W.hair_svg(*h) for h in W.HAIR]),
        ("eye_ball_left", [W.eye_ball_svg(W.EYES["left"], c) for c in W.EYE_COLOURS]),
        ("lips", [W.lips_svg(c) for c in W.LIP_COLOURS]),
        ("blush", [W.blush_svg(c) for c in W.BLUSH_COLOURS]),
        ("eye_lash", [W.eye_lash_svg(s) for s in W.LASH_STYLES]),
        ("eye_shadow", [W.eye_shadow_svg(c) for c in W.SHADOW_COLOURS]),
        ("tiara", [W.tiara_svg(t) for t in W.TIARAS]),
    ]


NAMES = ["hair", "eye colour", "lips", "blush", "eyelashes", "eye shadow", "tiara"]

# The icons of the category buttons, drawn in a 100 x 100 box like the game's buttons.
ICONS = {
    "eye": '<path d="M12 50 Q50 14 88 50 Q50 86 12 50 Z" stroke-linejoin="round" stroke-width="6"/>'
           '<circle cx="50" cy="50" r="15" fill="#ffffff"/><circle cx="50" cy="50" r="8"/>',
    "lips": '<path d="M14 48 Q30 28 44 36 Q50 40 56 36 Q70 28 86 48 Q70 78 50 78 Q30 78 14 48 Z" '
            'stroke-linejoin="round" stroke-width="5"/>'
            '<path d="M18 48 Q50 58 82 48" fill="none" stroke="#ffffff" stroke-width="4"/>',
    "blush": '<circle cx="34" cy="54" r="20" opacity="0.8"/><circle cx="66" cy="54" r="20" opacity="0.8"/>'
             '<circle cx="28" cy="48" r="6" fill="#ffffff" opacity="0.8"/>',
    "lash": '<path d="M14 58 Q50 30 86 58" fill="none" stroke-width="8" stroke-linecap="round"/>'
            + "".join(f'<path d="M{x} {y} L{x + dx} {y - 20}" stroke-width="6" stroke-linecap="round"/>'
                      for x, y, dx in ((24, 50, -8), (38, 42, -4), (50, 40, 0), (62, 42, 4), (76, 50, 8))),
    "shadow": '<path d="M14 62 Q50 20 86 62 Q50 48 14 62 Z" stroke-linejoin="round" stroke-width="5"/>'
              '<circle cx="50" cy="70" r="9" fill="#ffffff"/>',
}
BUTTON_ICONS = [("comb", "pink"), ("eye", "teal"), ("lips", "coral"), ("blush", "pink"),
                ("lash", "lilac"), ("shadow", "teal"), ("crown", "gold")]

BUTTON = 100                     # category buttons, on screen
PANEL_W, PANEL_H = 768, 180      # the category strip
MAIN_PANEL = (384, 95)
MAIN_PREV = (652, 100)
MAIN_NEXT = (724, 100)
AT_A_TIME_MAIN = 5               # seven on one page would put button 6 over button 3

SUB_PANEL = (680, 560)           # the item column, 180 x 570 like the wardrobe's
SUB_PREV = (680, 888)
SUB_NEXT = (680, 236)
SUB_CLOSE = (738, 850)
AT_A_TIME_SUB = 4


def round_button(icon, colour):
    W.ICONS.setdefault(icon, ICONS.get(icon))
    return W.round_button(BUTTON, BUTTON, icon, colour)


def main_panel_svg():
    return W.plain_svg(PANEL_W, PANEL_H, """  <defs><linearGradient id="strip" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#fff6fb"/><stop offset="1" stop-color="#ffd6ea"/></linearGradient></defs>
  <rect x="0" y="14" width="768" height="166" rx="36" fill="#5b2d6e" opacity="0.18"/>
  <rect x="0" y="8" width="768" height="164" rx="36" fill="url(#strip)" stroke="#ffb3d5" stroke-width="6"/>
  <path d="M30 30 H738" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>""")


def side_arrow_svg(left):
    d = "M22 30 L50 10 V50 Z" if left else "M50 30 L22 10 V50 Z"
    return W.plain_svg(72, 60, f"""  <defs><linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#efe2ff"/><stop offset="0.55" stop-color="#b48cf0"/>
    <stop offset="1" stop-color="#7e52c8"/></linearGradient></defs>
  <rect x="5" y="7" width="64" height="50" rx="25" fill="#5b2d6e" opacity="0.25"/>
  <rect x="3" y="3" width="64" height="50" rx="25" fill="#ffffff"/>
  <rect x="7" y="7" width="56" height="42" rx="21" fill="url(#body)"/>
  <path d="{d}" transform="translate(0 -2)" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>""")


def config():
    def pos(point):
        return {"PositionX": point[0], "PositionY": point[1]}

    setup = {
        "EyeBackPosition": pos(CHARACTER.position()),
        "LeftEyeBallPosition": pos(box("eye_ball_left").position()),
        "RightEyeBallPosition": pos(box("eye_ball_right").position()),
        "CharacterPosition": pos(CHARACTER.position()),
    }
    labels = {}
    for i, (box_name, items) in enumerate(categories()):
        labels[f"Label{i}"] = {
            "TotalObject": len(items) - 1,
            "AtATimeVisible": AT_A_TIME_SUB,
            "isNullAvailabel": False,
            "Position": pos(box(box_name).position()),
        }
    return {
        "MainLabel": {
            "TotalObject": len(categories()),
            "AtATimeVisible": AT_A_TIME_MAIN,
            # the key holds the control character 16 between "Main" and "PanelPosition"
            "Main\u0010PanelPosition": pos(MAIN_PANEL),
            "NextButtonPosition": pos(MAIN_NEXT),
            "PrevButtonPosition": pos(MAIN_PREV),
        },
        "CharacterSetup": setup,
        "SubLabel": {
            "SubPanelPosition": pos(SUB_PANEL),
            "SubNextButtonPosition": pos(SUB_NEXT),
            "SubPrevButtonPosition": pos(SUB_PREV),
            "SubCloseButtonPosition": pos(SUB_CLOSE),
            "Labels": labels,
        },
    }


def eye_backs_svg():
    """Both whites of the eyes in one picture of the face's size, under the eye balls."""
    body = "".join(W.eye_back_svg(x) for x in W.EYES.values())
    return princess_svg(CHARACTER, body)


def main():
    os.makedirs(SVG_DIR, exist_ok=True)
    rows = []  # (name, width, height, svg file, shown at, note)

    def add(name, svg, pixels, note, shown="1x1"):
        file = name.replace(".png", ".svg")
        with open(os.path.join(SVG_DIR, file), "w", encoding="utf-8") as f:
            f.write(svg)
        rows.append((name, pixels[0], pixels[1], "svg/" + file, shown, note))

    def part(name, b, body, note):
        add(name, princess_svg(b, body), b.pixels(), note, "1.15x0.8")

    part("MV_Character.png", CHARACTER, W.body_svg(), "the princess close up, open where her eyes are")
    part("MV_character_eye_back.png", CHARACTER, "".join(W.eye_back_svg(x) for x in W.EYES.values()),
         "the whites of both eyes, under the eye balls")
    part("MV_BigImage_EyeDefault.png", box("eye_ball_left"),
         W.eye_ball_svg(W.EYES["left"], W.EYE_COLOURS[0]), "an eye ball before the eye colour is set")

    for i, (box_name, items) in enumerate(categories()):
        number = i + 1
        icon, colour = BUTTON_ICONS[i]
        add(f"MV_MainPanel_Obj_{number}.png", round_button(icon, colour), (BUTTON, BUTTON),
            f"category {i}: {NAMES[i]}")
        b = box(box_name)
        for k, body in enumerate(items):
            part(f"MV_BigImage_{number}_Iteam_{k}.png", b, body,
                 f"{NAMES[i]} {k}" + (" (nothing chosen)" if k == 0 else ""))
            if k >= 1:
                add(f"MV_ThumbImage_{number}_Iteam_{k}.png", W.thumb_svg(b, body), (W.THUMB, W.THUMB),
                    f"{NAMES[i]} {k}")

    add("MV_MainPanel.png", main_panel_svg(), (PANEL_W, PANEL_H), "the category strip at the bottom")
    add("MV_MainPanel_PrevButton.png", side_arrow_svg(True), (72, 60), "previous categories")
    add("MV_MainPanel_NextButton.png", side_arrow_svg(False), (72, 60), "next categories")
    add("MV_SubPanel.png", W.panel_svg(), (W.PANEL_W, W.PANEL_H), "the item column")
    add("MV_SubPanel_PrevButton.png", W.arrow_svg(True), (W.ARROW_W, W.ARROW_H), "previous items, above it")
    add("MV_SubPanel_NextButton.png", W.arrow_svg(False), (W.ARROW_W, W.ARROW_H), "next items, below it")

    with open(os.path.join(HERE, "pictures.tsv"), "w", encoding="utf-8") as f:
        f.write("# The make-up table's pictures, written by draw.py (edit it, not this table).\n"
                "# The princess's parts sit in a layer scaled (1.15, 0.8): they are shown at 1.15x0.8;\n"
                "# the panels, buttons and thumbnails at 1x1.\n")
        for name, w, h, source, shown, note in rows:
            f.write(f"{name}\t{w}\t{h}\t{source}\t{shown}\t{note}\n")
    with open(os.path.join(HERE, "plists", "MakeUpConfig.json"), "w", encoding="utf-8") as f:
        json.dump(config(), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
