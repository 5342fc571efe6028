#!/usr/bin/env python3
"""The wardrobe's drawings and layout, from one geometry: writes svg/*.svg, pictures.tsv and
plists/DressUpConfig.json in this folder. Run it by hand after changing it
(python3 content/dressup/draw.py); the build reads only what it writes.

The princess is drawn in her own units, those of the main screen's princess
(content/princess/princess.svg): x to the right from her middle, y up from her feet, written
negative as in that file. She stands in the wardrobe at S = 0.9 points a unit, her feet at
screen height FEET, her middle at x MIDDLE. The wardrobe's layer is squeezed to 0.75
vertically about the window's centre, so a picture shown there is stored 1 / 0.75 times
taller than it looks ("shown at" 1x0.75), and a position in the layer's space is
512 + (screen y - 512) / 0.75.

Each part has a box in princess units; its picture covers the box, and its configured
position is the box's centre. Boxes are chosen so that positions and sizes come out whole."""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from assetgen import princess as P  # noqa: E402  her face, eyes and skin, drawn once
SVG_DIR = os.path.join(HERE, "svg")

S = 0.9          # points a princess unit
SQUEEZE = 0.75   # the layer's vertical scale
MIDDLE = 397     # her middle, x
FEET = 227       # her feet, screen y


def layer_point(px, py):
    """A princess point (y negative up) in the layer's space."""
    screen_y = FEET - S * py
    return MIDDLE + S * px, 512 + (screen_y - 512) / SQUEEZE


def whole(v):
    r = round(v)
    if abs(r - v) > 1e-6:
        raise ValueError(f"{v} is not whole: choose another box")
    return int(r)


class Box:
    """x0, y0 (top, negative), w, h in princess units."""

    def __init__(self, x0, y0, w, h):
        self.x0, self.y0, self.w, self.h = x0, y0, w, h

    def view(self):
        return S * self.w, S * self.h

    def pixels(self):
        return whole(S * self.w), whole(S * self.h / SQUEEZE)

    def position(self):
        x, y = layer_point(self.x0 + self.w / 2, self.y0 + self.h / 2)
        return whole(x), whole(y)


def princess_svg(box, body):
    """An SVG of the box's on-screen size drawing `body` in princess units."""
    vw, vh = box.view()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {vw:.2f} {vh:.2f}">\n'
            f'  <g transform="scale({S}) translate({-box.x0} {-box.y0})">\n{body}\n  </g>\n</svg>\n')


def plain_svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w:.2f} {h:.2f}">\n'
            f'{body}\n</svg>\n')


DEFS = """
  <defs>
    <radialGradient id="skin" cx="0.45" cy="0.4" r="0.7">
      <stop offset="0" stop-color="#fff1e8"/><stop offset="0.7" stop-color="#ffe0cf"/>
      <stop offset="1" stop-color="#f7c7b1"/>
    </radialGradient>
    <linearGradient id="limb" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#f9cdb8"/><stop offset="0.45" stop-color="#ffe6d8"/>
      <stop offset="1" stop-color="#f5c3ad"/>
    </linearGradient>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#fff4b8"/><stop offset="0.5" stop-color="#ffd04d"/>
      <stop offset="1" stop-color="#e39a22"/>
    </linearGradient>
    <radialGradient id="puff" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#fff0f7"/><stop offset="1" stop-color="#ffa9cf"/>
    </radialGradient>
  </defs>"""


def gradient(gid, top, bottom, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient>')


def gem(gid, light, dark):
    return (f'<radialGradient id="{gid}" cx="0.35" cy="0.3" r="0.7">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/>'
            f'</radialGradient>')


def ellipse_path(cx, cy, rx, ry):
    return (f"M{cx - rx} {cy} A{rx} {ry} 0 1 0 {cx + rx} {cy} "
            f"A{rx} {ry} 0 1 0 {cx - rx} {cy} Z")


# ---- the princess ----------------------------------------------------------------------

EYES = P.eyes()
EYE_Y = P.EYE_Y
EYE_RX, EYE_RY = P.EYE_RX, P.EYE_RY

BOXES = {
    "body": Box(-100, -590, 200, 590),
    "hand": Box(-110, -420, 220, 170),
    "eye_back_left": Box(-50, -525, 40, 50),
    "eye_back_right": Box(10, -525, 40, 50),
    "eye_ball_left": Box(-50, -515, 40, 40),
    "eye_ball_right": Box(10, -515, 40, 40),
    "eye_shadow": Box(-60, -540, 120, 40),
    "eye_lash": Box(-70, -535, 140, 40),
    "lips": Box(-20, -470, 40, 30),
    "blush": Box(-70, -480, 140, 30),
    # overlays, by category
    "hair": Box(-130, -680, 260, 360),
    "necklace": Box(-40, -415, 80, 60),
    "tiara": Box(-60, -690, 120, 90),
    "dress": Box(-180, -410, 360, 400),
    "shoes": Box(-60, -30, 120, 30),
}


def body_svg():
    """Her legs, the slip the dresses go over, and the model's neck, ears and face (open at
    the eyes: the eye balls are drawn under it) with its lids, brows and nose."""
    lids = "".join(P.lid(x) for x in EYES.values())
    face = P.open_at_eyes(P.ears() + P.neck_shoulders() + P.face(holes=True))
    return DEFS + P.defs() + f"""
  <!-- legs under the skirt and the slip the dresses go over -->
  <path d="M-34 -300 L-40 -30 H-18 L-12 -300 Z M34 -300 L40 -30 H18 L12 -300 Z" fill="url(#limb)"/>
  <path d="M-40 -400 C-30 -404 -20 -404 -14 -402 Q0 -394 14 -402 C20 -404 30 -404 40 -400
           C44 -370 40 -330 38 -300 C60 -240 80 -150 86 -90 Q0 -70 -86 -90 C-80 -150 -60 -240 -38 -300
           C-40 -330 -44 -370 -40 -400 Z" fill="#fff6fa" stroke="#f3d7e6" stroke-width="3"/>
  {face}
  {lids}{P.brows()}{P.nose()}"""


def hand_svg():
    arms = []
    for side in (-1, 1):
        arms.append(f"""
  <path d="M{side * 70} -384 C{side * 78} -350 {side * 90} -312 {side * 92} -278 L{side * 72} -272
           C{side * 68} -308 {side * 58} -346 {side * 50} -380 Z" fill="url(#limb)"/>
  <ellipse cx="{side * 82}" cy="-268" rx="13" ry="14" fill="url(#skin)"/>
  <path d="M{side * 86} -384 C{side * 92} -410 {side * 66} -418 {side * 50} -404 C{side * 40} -394
           {side * 44} -376 {side * 56} -370 C{side * 68} -364 {side * 84} -368 {side * 86} -384 Z"
        fill="url(#puff)"/>
  <path d="M{side * 82} -372 Q{side * 66} -362 {side * 50} -374" fill="none" stroke="url(#gold)"
        stroke-width="4" stroke-linecap="round"/>""")
    return DEFS + "".join(arms)


def eye_back_svg(x):
    return "  " + P.eye_white(x)


# Eye colours, by the make-up's eye-colour item (0: the eyes she comes with).
EYE_COLOURS = [
    ("#6fe3d6", "#2aa7b8", "#1f5f86"),
    ("#9fd8ff", "#3d8fe0", "#1f4c9a"),
    ("#a8f0a0", "#3fb85a", "#1f6a3a"),
    ("#e2c4ff", "#9a6fe0", "#5a3a9a"),
    ("#ffd9a0", "#c9803a", "#6a3a1a"),
    ("#ffc2de", "#e0589a", "#8a2a5a"),
    ("#c8f5ff", "#5ac8e8", "#2a6a9a"),
    ("#fff0a0", "#d8b030", "#7a5a10"),
]


def eye_ball_svg(x, colours):
    """One picture serves both eyes (and follows the finger on the make-up table), so the
    iris sits in the middle of its eye."""
    return "  " + P.iris(x, colours, inward=False)


# Make-up layers, by the make-up's item number (0: nothing chosen). None: drawn empty.
# Shadows are strong colours: they lie over the lid as a crescent up to the brow and must read
# on her skin at the wardrobe's size.
SHADOW_COLOURS = [None, "#9a5ae0", "#ff4f9a", "#12b0a0", "#f0a020", "#3f7fe8", "#ff6a50", "#b070f0"]
LASH_STYLES = [0, 1, 2, 3, 1, 2, 3, 2]          # 0: none, 1 short, 2 long, 3 curled
LIP_COLOURS = ["#ef7b95", "#e8527f", "#ff4f86", "#c23a6a", "#ff8c7a", "#d94cc0", "#b03050", "#ff6fa0"]
BLUSH_COLOURS = [None, "#ff8fb0", "#ff9a86", "#f07ac0", "#ffb08a", "#e86a8a", "#ff7aa8", "#f5a0c8"]


def eye_shadow_svg(colour):
    if colour is None:
        return "  <g/>"
    parts = [f'<defs><linearGradient id="shade" x1="0" y1="1" x2="0" y2="0">'
             f'<stop offset="0" stop-color="{colour}" stop-opacity="1"/>'
             f'<stop offset="1" stop-color="{colour}" stop-opacity="0.55"/></linearGradient></defs>']
    for x in EYES.values():
        o = -1 if x < 0 else 1
        # from the lid line (the model's, see princess.lid) up to just under the brow
        parts.append(f'<path d="M{x - o * 23} {EYE_Y - 1} C{x - o * 18} {EYE_Y - 27} {x + o * 16} {EYE_Y - 30} '
                     f'{x + o * 25} {EYE_Y - 7} C{x + o * 22} {EYE_Y - 34} {x + o * 6} {EYE_Y - 40} '
                     f'{x - o * 8} {EYE_Y - 38} C{x - o * 20} {EYE_Y - 36} {x - o * 25} {EYE_Y - 20} '
                     f'{x - o * 23} {EYE_Y - 1} Z" fill="url(#shade)"/>')
        parts.append(f'<path d="M{x - o * 21} {EYE_Y - 4} C{x - o * 16} {EYE_Y - 27} {x + o * 16} {EYE_Y - 30} '
                     f'{x + o * 23} {EYE_Y - 8}" fill="none" stroke="{colour}" stroke-width="4" '
                     'stroke-linecap="round"/>')
        for dx, dy, r in ((-6, -33, 1.8), (4, -35, 1.4), (12, -31, 1.6)):
            parts.append(f'<circle cx="{x + o * dx}" cy="{EYE_Y + dy}" r="{r}" fill="#ffffff" opacity="0.85"/>')
    return "  " + "".join(parts)


def eye_lash_svg(style):
    if style == 0:
        return "  <g/>"
    length = {1: 10, 2: 15, 3: 13}[style]
    lift = 7 if style == 3 else 0
    parts = []
    for x in EYES.values():
        out = -1 if x < 0 else 1
        for i in range(5):
            # along the outer half of the lid line, longer towards the corner
            ex = x + out * (2 + 5 * i)
            ey = EYE_Y - 27 + i * i * 0.9
            grow = length * (0.7 + 0.08 * i)
            parts.append(f'<path d="M{ex} {ey:.1f} q{out * grow * 0.4:.1f} {-grow - lift:.1f} {out * grow:.1f} '
                         f'{-grow * 0.55:.1f}" fill="none" stroke="#1f0f1f" stroke-width="3.6" '
                         'stroke-linecap="round"/>')
        parts.append(f'<path d="M{x - out * 22} {EYE_Y - 2} C{x - out * 16} {EYE_Y - 27} {x + out * 16} '
                     f'{EYE_Y - 29} {x + out * 23} {EYE_Y - 6} L{x + out * 28} {EYE_Y - 11}" fill="none" '
                     'stroke="#1f0f1f" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    return "  " + "".join(parts)


def lips_svg(colour):
    return "  " + P.mouth("normal", colour)


def blush_svg(colour):
    if colour is None:
        return "  <g/>"
    return "  " + P.cheeks(colour, 0.6)


# ---- overlays: the items of the five categories ----------------------------------------

FACE_PATH = P.FACE
FRINGE = ("M-80 -470 C-92 -500 -92 -548 -72 -582 C-52 -614 -24 -626 0 -626 C24 -626 52 -614 72 -582 "
          "C92 -548 92 -500 80 -470 C74 -494 70 -520 66 -546 Q60 -560 50 -542 Q40 -568 18 -546 "
          "Q2 -570 -14 -544 Q-30 -568 -46 -542 Q-58 -560 -66 -548 C-70 -524 -74 -498 -80 -470 Z")
LONG_BACK = ("M0 -628 C-70 -628 -112 -585 -114 -520 C-116 -470 -104 -430 -112 -392 "
             "C-118 -365 -124 -350 -110 -336 C-98 -346 -96 -356 -86 -348 C-76 -340 -80 -352 -66 -356 "
             "L66 -356 C80 -352 76 -340 86 -348 C96 -356 98 -346 110 -336 "
             "C124 -350 118 -365 112 -392 C104 -430 116 -470 114 -520 C112 -585 70 -628 0 -628 Z")
BOB_BACK = ("M0 -628 C-70 -628 -108 -585 -108 -520 C-108 -480 -104 -456 -96 -436 Q-80 -428 -70 -440 "
            "L70 -440 Q80 -428 96 -436 C104 -456 108 -480 108 -520 C108 -585 70 -628 0 -628 Z")

# hair: (style, light, mid, dark); item 0 is the hair she comes with
HAIR = [
    ("long", "#ffe38f", "#ffc95a", "#e08f2c"),
    ("long", "#ffd6ea", "#ff8cc0", "#c24c8c"),
    ("pony", "#e8b48a", "#a8643a", "#6a3a1a"),
    ("bun", "#6a5a7a", "#3a2a4a", "#1a0f2a"),
    ("curls", "#ffb08a", "#e0603a", "#a03a1a"),
    ("braid", "#efe2ff", "#b48cf0", "#7e52c8"),
    ("bob", "#d2faf3", "#4fd1c1", "#1c978c"),
]


def hair_svg(style, light, mid, dark):
    defs = (f'<defs>{gradient("hair", light, mid)}{gradient("hairback", mid, dark)}'
            '<mask id="away" maskUnits="userSpaceOnUse" x="-200" y="-700" width="400" height="400">'
            '<rect x="-200" y="-700" width="400" height="400" fill="#ffffff"/>'
            f'<path d="{FACE_PATH}" fill="#000000"/>'
            '<path d="M-17 -440 H17 L17 -404 C28 -408 46 -404 60 -392 L60 -300 H-60 L-60 -392 '
            'C-46 -404 -28 -408 -17 -404 Z" fill="#000000"/></mask></defs>')
    back = {"long": LONG_BACK, "curls": LONG_BACK, "bob": BOB_BACK, "pony": BOB_BACK,
            "braid": BOB_BACK, "bun": None}[style]
    parts = [defs]
    behind = []
    if back:
        behind.append(f'<path d="{back}" fill="url(#hairback)"/>')
    if style == "curls":
        for side in (-1, 1):
            for i, y in enumerate(range(-540, -350, 30)):
                behind.append(f'<circle cx="{side * (108 + 6 * (i % 2))}" cy="{y}" r="20" fill="{mid}"/>')
    if style == "pony":
        behind.append(f'<path d="M70 -600 C130 -600 140 -520 124 -440 C116 -400 120 -370 110 -340 '
                      f'C96 -380 94 -420 96 -470 C98 -520 90 -560 70 -600 Z" fill="url(#hairback)"/>')
    if style == "braid":
        for i in range(6):
            behind.append(f'<ellipse cx="{84 - i * 2}" cy="{-450 + i * 22}" rx="{17 - i}" ry="14" '
                          f'fill="{mid if i % 2 else light}" stroke="{dark}" stroke-width="2"/>')
    parts.append(f'<g mask="url(#away)">{"".join(behind)}</g>')
    if style == "bun":
        parts.append(f'<circle cx="0" cy="-640" r="38" fill="url(#hairback)"/>'
                     f'<path d="M-30 -650 Q0 -672 30 -650" fill="none" stroke="{light}" '
                     'stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    parts.append(f'<path d="{FRINGE}" fill="url(#hair)"/>')
    parts.append(f'<path d="M50 -546 Q56 -584 30 -610 M18 -550 Q20 -592 2 -618 M-14 -548 Q-18 -590 -32 -612 '
                 f'M-46 -546 Q-56 -578 -52 -600" fill="none" stroke="{dark}" stroke-width="2.5" '
                 'stroke-linecap="round" opacity="0.45"/>')
    parts.append('<path d="M-40 -600 C-30 -612 -10 -618 10 -616" fill="none" stroke="#ffffff" '
                 'stroke-width="6" stroke-linecap="round" opacity="0.5"/>')
    return "  " + "\n  ".join(parts)


# necklaces: item 1 is the none item; 0 is what she wears with nothing chosen (nothing)
NECKLACES = [None, None, "pearls", "heart", "gem", "beads", "star"]


def necklace_svg(kind):
    """Drawn big and outlined: at the wardrobe's size a necklace is only some 40 points wide.
    The chain runs round her neck (its ends behind it) and the pendant hangs above the
    dresses' neckline (y -378 at the middle), which is drawn over it."""
    if kind is None:
        return "  <g/>"
    curve = "M-15 -417 Q0 -387 15 -417"
    chain = (f'<path d="{curve}" fill="none" stroke="#8a5a1a" stroke-width="{{o}}" stroke-linecap="round" '
             f'opacity="0.5"/><path d="{curve}" fill="none" stroke="{{c}}" stroke-width="{{w}}" '
             'stroke-linecap="round"/>')

    def along(n, spread=15):
        """n points along the chain (its dip at y -402)."""
        return [(x, -417 + 15 * (1 - (x / 15) ** 2)) for x in
                [-spread + 2 * spread * k / (n - 1) for k in range(n)]]

    defs = (f'<defs>{gem("pink", "#ffe3f0", "#ff2f86")}{gem("teal", "#e0fffa", "#0fa090")}'
            f'{gem("pearl", "#ffffff", "#e4d4ec")}</defs>')
    if kind == "pearls":
        beads = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4.2" fill="url(#pearl)" stroke="#b8a0c0" '
                        'stroke-width="1"/>' for x, y in along(7))
        return "  " + defs + beads + ('<circle cx="0" cy="-391" r="6.5" fill="url(#pearl)" stroke="#b8a0c0" '
                                      'stroke-width="1.2"/>')
    if kind == "heart":
        return ("  " + defs + DEFS + chain.format(c="url(#gold)", w=3, o=5) +
                '<path d="M0 -377 C-14 -387 -19 -394 -14 -400 C-9 -405 -3 -403 0 -397 C3 -403 9 -405 14 -400 '
                'C19 -394 14 -387 0 -377 Z" fill="url(#pink)" stroke="#ffd04d" stroke-width="2.5" stroke-linejoin="round"/>'
                '<ellipse cx="-6" cy="-395" rx="3.5" ry="2" fill="#ffffff" opacity="0.85"/>')
    if kind == "gem":
        return ("  " + defs + chain.format(c="#d8e0f0", w=3, o=5) +
                '<path d="M0 -403 L11 -391 L0 -376 L-11 -391 Z" fill="url(#teal)" stroke="#ffffff" stroke-width="2.5" '
                'stroke-linejoin="round"/><path d="M-11 -391 H11 M0 -403 L-4 -391 L0 -376 L4 -391 Z" fill="none" '
                'stroke="#ffffff" stroke-width="1.2" opacity="0.7"/>')
    if kind == "beads":
        colours = ["#ff5fa8", "#ffc020", "#12b0a0", "#9a5ae0"]
        beads = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4.8" fill="{colours[i % 4]}" stroke="#ffffff" '
                        f'stroke-width="1.3"/><circle cx="{x - 1.5:.1f}" cy="{y - 1.5:.1f}" r="1.4" fill="#ffffff" '
                        'opacity="0.8"/>' for i, (x, y) in enumerate(along(6)))
        return "  " + beads
    if kind == "star":
        return ("  " + DEFS + chain.format(c="url(#gold)", w=3, o=5) +
                f'<path d="{star_path(0, -389, 12.5, 5, 0.45)}" fill="url(#gold)" stroke="#c87a10" '
                'stroke-width="2" stroke-linejoin="round"/>'
                '<circle cx="-2.5" cy="-392" r="2" fill="#ffffff" opacity="0.9"/>')
    raise ValueError(kind)


def star_path(cx, cy, r, points=5, inner=0.42):
    coords = []
    for i in range(points * 2):
        angle = math.pi * i / points - math.pi / 2
        radius = r if i % 2 == 0 else r * inner
        coords.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in coords) + " Z"


# tiaras: 0 is nothing
TIARAS = [None, ("crown", "gold", "#ff4f9a"), ("tiara", "silver", "#4fd1c1"),
          ("flowers", None, "#ff8cc0"), ("star", "gold", "#b48cf0"), ("hearts", "silver", "#ff4f9a"),
          ("bow", None, "#b48cf0")]


def tiara_svg(item):
    if item is None:
        return "  <g/>"
    kind, metal, stone = item
    metal_defs = (gradient("metal", "#fff4b8", "#e39a22") if metal == "gold"
                  else gradient("metal", "#ffffff", "#a8b0c8"))
    defs = f'<defs>{metal_defs}{gem("stone", "#ffffff", stone)}</defs>'
    if kind == "crown":
        return ("  " + defs +
                '<path d="M-40 -612 L-36 -652 L-20 -630 L0 -668 L20 -630 L36 -652 L40 -612 Q0 -604 -40 -612 Z" '
                'fill="url(#metal)" stroke="#e39a22" stroke-width="2" stroke-linejoin="round"/>'
                '<circle cx="0" cy="-634" r="8" fill="url(#stone)" stroke="#ffffff" stroke-width="1.5"/>'
                '<circle cx="-36" cy="-654" r="4" fill="#fff4b8"/><circle cx="36" cy="-654" r="4" fill="#fff4b8"/>'
                '<circle cx="0" cy="-670" r="4" fill="#fff4b8"/>')
    if kind == "tiara":
        return ("  " + defs +
                '<path d="M-50 -612 Q0 -676 50 -612 Q0 -630 -50 -612 Z" fill="url(#metal)" stroke="#8890a8" stroke-width="1.5"/>'
                '<path d="M0 -660 L8 -646 L0 -630 L-8 -646 Z" fill="url(#stone)" stroke="#ffffff" stroke-width="1.5"/>'
                '<circle cx="-26" cy="-630" r="4" fill="url(#stone)"/><circle cx="26" cy="-630" r="4" fill="url(#stone)"/>')
    if kind == "flowers":
        flowers = []
        for i, x in enumerate(range(-48, 49, 24)):
            y = -616 - 10 * (1 - (x / 50) ** 2)
            colour = [stone, "#ffd35c", "#ffffff", "#ffd35c", stone][i]
            petals = "".join(f'<circle cx="{x + 7 * math.cos(a):.1f}" cy="{y + 7 * math.sin(a):.1f}" r="6" fill="{colour}"/>'
                             for a in [k * math.pi * 2 / 5 for k in range(5)])
            flowers.append(petals + f'<circle cx="{x}" cy="{y:.1f}" r="4" fill="#ff9a86"/>')
        return ("  " + '<path d="M-52 -612 Q0 -640 52 -612" fill="none" stroke="#7fcf8a" stroke-width="5"/>'
                + "".join(flowers))
    if kind == "star":
        return ("  " + defs +
                '<path d="M-46 -612 Q0 -632 46 -612" fill="none" stroke="url(#metal)" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="{star_path(0, -646, 24)}" fill="url(#metal)" stroke="#e39a22" stroke-width="2"/>'
                '<circle cx="0" cy="-644" r="6" fill="url(#stone)"/>')
    if kind == "hearts":
        hearts = "".join(
            f'<path d="M{x} {y + 10} C{x - 10} {y} {x - 12} {y - 8} {x - 6} {y - 10} C{x - 3} {y - 11} {x} {y - 9} {x} {y - 6} '
            f'C{x} {y - 9} {x + 3} {y - 11} {x + 6} {y - 10} C{x + 12} {y - 8} {x + 10} {y} {x} {y + 10} Z" fill="url(#stone)"/>'
            for x, y in ((-30, -628), (0, -646), (30, -628)))
        return ("  " + defs +
                '<path d="M-48 -612 Q0 -636 48 -612" fill="none" stroke="url(#metal)" stroke-width="6" stroke-linecap="round"/>'
                + hearts)
    if kind == "bow":
        return ("  " + defs +
                '<path d="M-60 -608 Q0 -644 60 -608" fill="none" stroke="' + stone + '" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M40 -634 C60 -662 86 -650 76 -628 C70 -616 52 -620 40 -634 Z" fill="{stone}"/>'
                f'<path d="M40 -634 C30 -666 4 -660 10 -636 C14 -622 32 -622 40 -634 Z" fill="{stone}"/>'
                '<circle cx="40" cy="-634" r="7" fill="#ffffff"/>')
    raise ValueError(kind)


# dresses: (shape, bodice top, bodice bottom, skirt top, skirt bottom, trim)
DRESSES = [
    ("day", "#fff0f7", "#ffd6ea", "#ffe0ee", "#ffb3d5", "#ffffff"),
    ("gown", "#c9a2f5", "#a57be6", "#ff9cca", "#f0609f", "gold"),
    ("gown", "#9fe8dd", "#4fd1c1", "#d2faf3", "#4fd1c1", "#ffffff"),
    ("tiers", "#fff3c4", "#ffc94a", "#fff3c4", "#ffb02a", "#ffffff"),
    ("mermaid", "#ffd6ea", "#ff8cc0", "#ffb3d5", "#d94c8c", "gold"),
    ("gown", "#efe2ff", "#b48cf0", "#efe2ff", "#9a6fe0", "#ffffff"),
    ("tiers", "#ffe0d6", "#ff9a86", "#ffd6ea", "#ff8cc0", "#ffffff"),
]


def dress_svg(shape, b1, b2, s1, s2, trim):
    trim_paint = "url(#gold)" if trim == "gold" else trim
    defs = (DEFS + f'<defs>{gradient("bodice", b1, b2)}{gradient("skirt", s1, s2)}</defs>')
    bodice = ('<path d="M-44 -388 Q-24 -396 -10 -384 Q0 -372 10 -384 Q24 -396 44 -388 '
              'C44 -360 40 -330 36 -296 L-36 -296 C-40 -330 -44 -360 -44 -388 Z" fill="url(#bodice)"/>'
              f'<path d="M-42 -388 Q-24 -394 -10 -384 Q0 -372 10 -384 Q24 -394 42 -388" fill="none" '
              f'stroke="{trim_paint}" stroke-width="4" stroke-linecap="round"/>')
    if shape == "day":
        skirt = ('<path d="M-36 -300 C-60 -240 -90 -150 -100 -60 Q0 -44 100 -60 C90 -150 60 -240 36 -300 Z" '
                 'fill="url(#skirt)"/>'
                 '<path d="M-100 -60 Q-75 -50 -50 -58 Q-25 -48 0 -56 Q25 -48 50 -58 Q75 -50 100 -60" '
                 'fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')
    elif shape == "gown":
        skirt = ('<path d="M-34 -298 C-60 -250 -120 -160 -170 -60 Q-176 -40 -152 -38 Q-132 -24 -112 -40 '
                 'Q-90 -26 -68 -40 Q-46 -26 -24 -40 Q0 -26 24 -40 Q46 -26 68 -40 Q90 -26 112 -40 '
                 'Q132 -24 152 -38 Q176 -40 170 -60 C120 -160 60 -250 34 -298 Z" fill="url(#skirt)"/>'
                 '<path d="M-14 -288 C-30 -220 -60 -140 -96 -46 M14 -288 C30 -220 60 -140 96 -46" '
                 'fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.3"/>'
                 '<path d="M-160 -52 Q-146 -38 -132 -46 Q-112 -30 -92 -44 Q-70 -30 -46 -44 Q-24 -30 0 -44 '
                 'Q24 -30 46 -44 Q70 -30 92 -44 Q112 -30 132 -46 Q146 -38 160 -52" fill="none" '
                 f'stroke="{trim_paint}" stroke-width="6" stroke-linecap="round"/>')
    elif shape == "tiers":
        tiers = []
        for i, (y0, y1, half) in enumerate(((-300, -220, 70), (-230, -140, 110), (-150, -40, 150))):
            tiers.append(f'<path d="M{-half * 0.55:.0f} {y0} L{-half} {y1} Q0 {y1 + 16} {half} {y1} '
                         f'L{half * 0.55:.0f} {y0} Z" fill="url(#skirt)" stroke="{trim_paint}" stroke-width="3"/>')
        skirt = "".join(reversed(tiers))
    elif shape == "mermaid":
        skirt = ('<path d="M-36 -300 C-46 -240 -50 -170 -40 -120 C-60 -80 -110 -50 -120 -30 Q0 -20 120 -30 '
                 'C110 -50 60 -80 40 -120 C50 -170 46 -240 36 -300 Z" fill="url(#skirt)"/>'
                 '<path d="M-40 -120 Q0 -108 40 -120" fill="none" stroke="' + trim_paint + '" stroke-width="5"/>')
    else:
        raise ValueError(shape)
    sparkles = "".join(f'<path d="{star_path(x, y, 7, 4, 0.38)}" fill="#ffffff" opacity="0.8"/>'
                       for x, y in ((-60, -150), (50, -190), (16, -110), (-24, -230), (90, -90)))
    belt = ('<path d="M-38 -302 Q0 -292 38 -302 L36 -286 Q0 -278 -36 -286 Z" fill="url(#gold)"/>')
    return defs + "\n  " + skirt + sparkles + bodice + belt


# shoes: (colour, kind); 0 is the pair she comes with
SHOES = [("#ffffff", "flat"), ("#ff5f9e", "flat"), ("#4fd1c1", "heel"), ("#ffd35c", "heel"),
         ("#b48cf0", "boot"), ("#ff9a86", "flat"), ("#c0e8ff", "heel")]


def shoes_svg(colour, kind):
    parts = []
    for x in (-30, 30):
        parts.append(f'<ellipse cx="{x}" cy="-11" rx="22" ry="10" fill="{colour}" stroke="#d9a0c0" stroke-width="1.5"/>')
        parts.append(f'<ellipse cx="{x - 6}" cy="-15" rx="8" ry="3" fill="#ffffff" opacity="0.6"/>')
        if kind == "heel":
            parts.append(f'<circle cx="{x}" cy="-16" r="5" fill="#ffd35c" stroke="#ffffff" stroke-width="1.5"/>')
        if kind == "boot":
            parts.append(f'<rect x="{x - 14}" y="-29" width="28" height="16" rx="6" fill="{colour}"/>')
        if kind == "flat":
            parts.append(f'<path d="M{x - 6} -16 l6 -5 l6 5 l-6 5 Z" fill="#ffffff" opacity="0.9"/>')
    return "  " + "".join(parts)


# ---- categories, in the wardrobe's order -------------------------------------------------

def category_items():
    """(category number from 1, box name, [overlay svg body per item from 0], none item)."""
    return [
        (1, "hair", [hair_svg(*h) for h in HAIR], False),
        (2, "necklace", [necklace_svg(n) for n in NECKLACES], True),
        (3, "tiara", [tiara_svg(t) for t in TIARAS], False),
        (4, "dress", [dress_svg(*d) for d in DRESSES], False),
        (5, "shoes", [shoes_svg(*s) for s in SHOES], False),
    ]


# ---- buttons, thumbnails, the sub panel ----------------------------------------------------

ICONS = {
    "comb": '<path d="M18 30 Q50 14 82 30 L82 44 L18 44 Z" stroke-linejoin="round" stroke-width="6"/>'
            + "".join(f'<rect x="{x}" y="44" width="6" height="34" rx="3"/>' for x in range(21, 80, 11)),
    "necklace": '<path d="M20 22 Q50 70 80 22" fill="none" stroke-width="7" stroke-linecap="round"/>'
                '<path d="M50 86 C34 72 26 62 34 54 C40 48 47 52 50 58 C53 52 60 48 66 54 '
                'C74 62 66 72 50 86 Z" stroke-linejoin="round" stroke-width="4"/>',
    "crown": '<path d="M16 74 L14 30 L34 50 L50 20 L66 50 L86 30 L84 74 Z" stroke-linejoin="round" '
             'stroke-width="7"/><rect x="16" y="76" width="68" height="10" rx="5"/>',
    "dress": '<path d="M38 14 L44 30 Q50 34 56 30 L62 14 L70 20 L62 42 L84 86 Q50 94 16 86 L38 42 '
             'L30 20 Z" stroke-linejoin="round" stroke-width="5"/>',
    "shoe": '<path d="M14 70 C14 52 28 44 38 52 C50 62 62 64 78 60 C90 58 92 76 80 78 L22 80 '
            'Q14 80 14 70 Z" stroke-linejoin="round" stroke-width="5"/>'
            '<path d="M20 78 L18 92" stroke-width="7" stroke-linecap="round"/>',
    "share": '<circle cx="28" cy="50" r="12"/><circle cx="72" cy="24" r="12"/><circle cx="72" cy="76" r="12"/>'
             '<path d="M28 50 L72 24 M28 50 L72 76" fill="none" stroke-width="8"/>',
}
BUTTON_ICONS = [("comb", "pink"), ("necklace", "gold"), ("crown", "lilac"), ("dress", "coral"),
                ("shoe", "teal")]


def round_button(view_w, view_h, icon, colour):
    import sys
    sys.path.insert(0, os.path.dirname(HERE))
    from assetgen import templates  # the game's candy-button look
    templates.ICONS.setdefault(icon, ICONS[icon])
    return templates.round_button(view_w, view_h, icon, colour)


THUMB = 120  # on screen, points


def thumb_svg(box, body, none=False):
    inner = THUMB - 24
    scale = min(inner / box.w, inner / box.h)
    tx = THUMB / 2 - scale * (box.x0 + box.w / 2)
    ty = THUMB / 2 - scale * (box.y0 + box.h / 2)
    content = ('<circle cx="60" cy="60" r="30" fill="none" stroke="#ff4f86" stroke-width="9"/>'
               '<path d="M39 39 L81 81" stroke="#ff4f86" stroke-width="9" stroke-linecap="round"/>'
               if none else f'<g transform="translate({tx:.2f} {ty:.2f}) scale({scale:.4f})">{body}</g>')
    return plain_svg(THUMB, THUMB, f"""  <defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#ffe6f2"/></linearGradient></defs>
  <rect x="6" y="8" width="108" height="108" rx="22" fill="#5b2d6e" opacity="0.18"/>
  <rect x="4" y="4" width="110" height="108" rx="22" fill="url(#tile)" stroke="#ffb3d5" stroke-width="4"/>
  {content}""")


PANEL_W, PANEL_H = 180, 570  # on screen


def panel_svg():
    hearts = "".join(
        f'<path d="M22 {y} C16 {y - 8} 8 {y - 4} 10 {y + 4} L22 {y + 14} L34 {y + 4} C36 {y - 4} 28 {y - 8} 22 {y} Z" '
        'fill="#ffffff" opacity="0.8"/>' for y in range(60, 540, 70))
    return plain_svg(PANEL_W, PANEL_H, f"""  <defs>
    <linearGradient id="body" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#f3e8ff"/><stop offset="1" stop-color="#ffffff"/></linearGradient>
    <linearGradient id="ribbon" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#ffb3d5"/><stop offset="1" stop-color="#ff8cc0"/></linearGradient>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#fff4c2"/><stop offset="0.5" stop-color="#ffd35c"/>
      <stop offset="1" stop-color="#e59a2c"/></linearGradient>
  </defs>
  <rect x="6" y="8" width="172" height="560" rx="26" fill="#5b2d6e" opacity="0.2"/>
  <rect x="3" y="3" width="172" height="560" rx="26" fill="url(#body)" stroke="url(#gold)" stroke-width="6"/>
  <rect x="8" y="20" width="30" height="526" rx="15" fill="url(#ribbon)"/>
  {hearts}""")


ARROW_W, ARROW_H = 96, 60  # on screen


def arrow_svg(up):
    d = "M48 14 L76 42 H20 Z" if up else "M48 46 L76 18 H20 Z"
    return plain_svg(ARROW_W, ARROW_H, f"""  <defs><linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#efe2ff"/><stop offset="0.55" stop-color="#b48cf0"/>
    <stop offset="1" stop-color="#7e52c8"/></linearGradient></defs>
  <rect x="6" y="8" width="86" height="50" rx="25" fill="#5b2d6e" opacity="0.25"/>
  <rect x="4" y="4" width="86" height="50" rx="25" fill="#ffffff"/>
  <rect x="8" y="8" width="78" height="42" rx="21" fill="url(#body)"/>
  <path d="{d}" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>""")


DONE_W, DONE_H = 132, 72  # on screen


def done_svg():
    return plain_svg(DONE_W, DONE_H, """  <defs><linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#d2faf3"/><stop offset="0.55" stop-color="#4fd1c1"/>
    <stop offset="1" stop-color="#1c978c"/></linearGradient></defs>
  <rect x="6" y="9" width="122" height="60" rx="30" fill="#5b2d6e" opacity="0.28"/>
  <rect x="3" y="3" width="124" height="62" rx="31" fill="#ffffff"/>
  <rect x="8" y="8" width="114" height="52" rx="26" fill="url(#body)"/>
  <ellipse cx="65" cy="20" rx="42" ry="8" fill="#ffffff" opacity="0.4"/>
  <path d="M20 36 L30 46 L46 26" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>
  <text x="88" y="47" text-anchor="middle" font-family="Lobster Two" font-weight="bold" font-size="32"
        fill="#ffffff" stroke="#1c978c" stroke-width="1.5">Done</text>""")


SHADOW_W, SHADOW_H = 300, 48  # on screen


def shadow_svg():
    return plain_svg(SHADOW_W, SHADOW_H, """  <defs><radialGradient id="shade" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#5b2d6e" stop-opacity="0.35"/>
    <stop offset="0.7" stop-color="#5b2d6e" stop-opacity="0.18"/>
    <stop offset="1" stop-color="#5b2d6e" stop-opacity="0"/></radialGradient></defs>
  <ellipse cx="150" cy="24" rx="150" ry="24" fill="url(#shade)"/>""")


# ---- the layout -----------------------------------------------------------------------------

BUTTON = 108         # category buttons, on screen
BUTTON_X = 75
BUTTON_LAYER_Y = [869, 709, 549, 389, 229]   # screen 780, 660, 540, 420, 300
PANEL_POSITION = (665, 470)
PREV_POSITION = (665, 900)
NEXT_POSITION = (665, 40)
CLOSE_POSITION = (738, 846)
AT_A_TIME = 4


def config():
    def pos(point):
        return {"PositionX": point[0], "PositionY": point[1]}

    setup = {
        "CharacterPosition": pos(BOXES["body"].position()),
        "CharacterHandPosition": pos(BOXES["hand"].position()),
        "LeftEyeBackPosition": pos(BOXES["eye_back_left"].position()),
        "RightEyeBackPosition": pos(BOXES["eye_back_right"].position()),
        "LeftEyeBallPosition": pos(BOXES["eye_ball_left"].position()),
        "RightEyeBallPosition": pos(BOXES["eye_ball_right"].position()),
        "EyeShadowPosition": pos(BOXES["eye_shadow"].position()),
        "EyeLashesPosition": pos(BOXES["eye_lash"].position()),
        "LipsPosition": pos(BOXES["lips"].position()),
        "BlushPosition": pos(BOXES["blush"].position()),
    }
    labels = {}
    for i, (number, box, items, none) in enumerate(category_items()):
        labels[f"Label{i}"] = {
            "TotalObject": len(items) - 1,
            "AtATimeVisible": AT_A_TIME,
            "isNullAvailabel": none,
            "Position": pos(BOXES[box].position()),
            "ButtonPosition": pos((BUTTON_X, BUTTON_LAYER_Y[i])),
        }
    return {
        "MainPanel": {"TotalObject": len(category_items())},
        "CharacterSetup": setup,
        "SubPanel": {
            "SubPanelPosition": pos(PANEL_POSITION),
            "SubNextButtonPosition": pos(NEXT_POSITION),
            "SubPrevButtonPosition": pos(PREV_POSITION),
            "SubCloseButtonPosition": pos(CLOSE_POSITION),
            "Labels": labels,
        },
    }


# ---- writing it all -----------------------------------------------------------------------

def stored(view_w, view_h):
    return whole(view_w), whole(view_h / SQUEEZE)


def main():
    os.makedirs(SVG_DIR, exist_ok=True)
    rows = []  # (name, width, height, svg file, note)

    def add(name, svg, pixels, note):
        file = name.replace(".png", ".svg")
        with open(os.path.join(SVG_DIR, file), "w", encoding="utf-8") as f:
            f.write(svg)
        rows.append((name, pixels[0], pixels[1], "svg/" + file, note))

    def part(name, box_name, body, note):
        box = BOXES[box_name]
        add(name, princess_svg(box, body), box.pixels(), note)

    part("DV_Character_Body.png", "body", body_svg(), "the princess, open where her eyes are")
    part("DV_Character_Hand.png", "hand", hand_svg(), "her arms, over the dress")
    part("DV_EyeBackLeft.png", "eye_back_left", eye_back_svg(EYES["left"]), "white of the left eye")
    part("DV_EyeBackRight.png", "eye_back_right", eye_back_svg(EYES["right"]), "white of the right eye")
    add("DV_CharacterShadow.png", shadow_svg(), stored(SHADOW_W, SHADOW_H), "under her feet")
    for k, colours in enumerate(EYE_COLOURS):
        part(f"DV_EyeBall_{k}.png", "eye_ball_left", eye_ball_svg(EYES["left"], colours),
             f"eye colour {k} of the make-up table")
    for k, colour in enumerate(SHADOW_COLOURS):
        part(f"DV_EyeShadow_{k}.png", "eye_shadow", eye_shadow_svg(colour), f"make-up eye shadow {k}")
    for k, style in enumerate(LASH_STYLES):
        part(f"DV_EyeLash_{k}.png", "eye_lash", eye_lash_svg(style), f"make-up eyelashes {k}")
    for k, colour in enumerate(LIP_COLOURS):
        part(f"DV_Lip_{k}.png", "lips", lips_svg(colour), f"make-up lips {k}")
    for k, colour in enumerate(BLUSH_COLOURS):
        part(f"DV_EyeBlush_{k}.png", "blush", blush_svg(colour), f"make-up blush {k}")

    for i, (number, box_name, items, none) in enumerate(category_items()):
        icon, colour = BUTTON_ICONS[i]
        add(f"Dressup_Button{number}.png", round_button(BUTTON, BUTTON, icon, colour),
            stored(BUTTON, BUTTON), f"category {i}: {box_name}")
        box = BOXES[box_name]
        for k, body in enumerate(items):
            part(f"DV_BigImage_{number}_Iteam_{k}.png", box_name, body,
                 f"{box_name} {k}" + (" (nothing chosen)" if k == 0 else ""))
            if k >= 1:
                add(f"DV_ThumbImage_{number}_Iteam_{k}.png", thumb_svg(box, body, none and k == 1),
                    stored(THUMB, THUMB), f"{box_name} {k}" + (" (none)" if none and k == 1 else ""))

    add("DV_SubPanel.png", panel_svg(), stored(PANEL_W, PANEL_H), "the item column")
    add("DV_SubPanel_PrevButton.png", arrow_svg(True), stored(ARROW_W, ARROW_H), "previous page, above it")
    add("DV_SubPanel_NextButton.png", arrow_svg(False), stored(ARROW_W, ARROW_H), "next page, below it")
    add("done.png", done_svg(), stored(DONE_W, DONE_H), "done, at (150, 1070) in the layer")
    add("Setting_share.png", round_button(96, 96, "share", "coral"), stored(96, 96),
        "share, comes in after done")

    with open(os.path.join(HERE, "pictures.tsv"), "w", encoding="utf-8") as f:
        f.write("# The wardrobe's pictures, written by draw.py (edit it, not this table).\n"
                "# The dress-up layer is squeezed to 0.75 vertically: every picture is shown at 1x0.75.\n")
        for name, w, h, source, note in rows:
            f.write(f"{name}\t{w}\t{h}\t{source}\t1x0.75\t{note}\n")
    os.makedirs(os.path.join(HERE, "plists"), exist_ok=True)
    with open(os.path.join(HERE, "plists", "DressUpConfig.json"), "w", encoding="utf-8") as f:
        json.dump(config(), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
