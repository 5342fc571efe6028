"""The princess, drawn once: her face, eyes, skin, proportions and line style, in her own
units, and placed in every room's pictures from that room's layout.

Units are those of the main screen's princess (content/princess/princess.svg): x to the
right from her middle, y up from her feet written negative as in SVG, her eyes at
(+-EYE_X, EYE_Y). Every piece below returns an SVG fragment in these units; a room shows
her at its own scale (points a unit) with her eyes where its layout puts the eye sprites,
so a change here changes every room.

The rooms whose pictures are made at build time from this module (the hair salon and the
spa) name them in their tables as "princess:NAME"; the wardrobe's and the make-up table's
drawing scripts import it (content/dressup/draw.py), and the main screen's skeleton takes its
head, eyes and face groups from it (assetgen/skeleton.py)."""


# ---- proportions ----------------------------------------------------------------------

EYE_X, EYE_Y = 30, -498          # eye centres
EYE_RX, EYE_RY = 19, 23          # the eye's opening
IRIS_DX, IRIS_DY = -1, 4         # the iris sits a little inward and low: a young look
IRIS_RX, IRIS_RY = 15, 18
BROW_Y = -536
NOSE_Y = -474
MOUTH_Y = -455
CHEEK_X, CHEEK_Y = 48, -468
FACE = ("M0 -582 C46 -582 74 -552 74 -506 C74 -462 46 -424 0 -422 C-46 -424 -74 -462 -74 -506 "
        "C-74 -552 -46 -582 0 -582 Z")
HAIRLINE_Y = -560                # where the skin meets the hair at her brow

# ---- palette and line style -----------------------------------------------------------

SKIN = ("#fff1e8", "#ffe0cf", "#f7c7b1")
SKIN_SHADE = "#f2b9a2"
INK = "#4a2a3a"                  # lids and lashes
INK_WIDTH = 5
BROW = "#c98a3a"
NOSE = "#e8a08a"
LIPS = "#e8527f"
LIPS_LIGHT = "#ff9fb9"
CHEEKS = "#ff8fb0"
IRIS = ("#6fe3d6", "#2aa7b8", "#1f5f86")
PUPIL = "#1d2a4a"
HAIR = ("#ffe38f", "#ffc95a", "#e08f2c")   # her own hair, light to dark


def eyes():
    return {"left": -EYE_X, "right": EYE_X}


def ellipse_path(cx, cy, rx, ry):
    return (f"M{cx - rx} {cy} A{rx} {ry} 0 1 0 {cx + rx} {cy} "
            f"A{rx} {ry} 0 1 0 {cx - rx} {cy} Z")


def defs(p="p"):
    """The gradients every piece uses, with ids starting `p`-."""
    light, mid, dark = SKIN
    return (f'<defs><radialGradient id="{p}-skin" cx="0.45" cy="0.4" r="0.7">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.7" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient>'
            # the face's own gradient in her units, so a lid shut over an eye has the colour
            # of the face around it
            f'<radialGradient id="{p}-face" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            f'gradientTransform="translate(-7.4 -518) scale(103.6 112)">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.7" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient>'
            f'<linearGradient id="{p}-limb" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="#f9cdb8"/><stop offset="0.45" stop-color="#ffe6d8"/>'
            f'<stop offset="1" stop-color="#f5c3ad"/></linearGradient>'
            f'<linearGradient id="{p}-hairline" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{SKIN_SHADE}" stop-opacity="0.8"/>'
            f'<stop offset="1" stop-color="{SKIN_SHADE}" stop-opacity="0"/></linearGradient>'
            f'<linearGradient id="{p}-hair" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{HAIR[0]}"/><stop offset="0.5" stop-color="{HAIR[1]}"/>'
            f'<stop offset="1" stop-color="{HAIR[2]}"/></linearGradient></defs>')


# ---- the face ---------------------------------------------------------------------------

def ears(p="p", earrings=True):
    out = "".join(f'<ellipse cx="{s * 70}" cy="-494" rx="11" ry="15" fill="{SKIN[2]}"/>'
                  f'<path d="M{s * 72} -502 Q{s * 76} -494 {s * 71} -486" fill="none" '
                  f'stroke="{SKIN_SHADE}" stroke-width="2.5" stroke-linecap="round"/>' for s in (-1, 1))
    if earrings:
        out += "".join(f'<circle cx="{s * 72}" cy="-478" r="4.5" fill="#ffffff" stroke="#e8d8e8" '
                       'stroke-width="1"/>' for s in (-1, 1))
    return out


def face(p="p", holes=True, hairline=False):
    """Her face shape in skin, open where the eyes are (the whites and irises lie under it).
    `hairline`: the top of the face under the hair is left open above a soft rounded line,
    so strands drawn behind the face show there, and the skin darkens a little towards it."""
    hole = " " + " ".join(ellipse_path(x, EYE_Y, EYE_RX, EYE_RY) for x in eyes().values()) if holes else ""
    shape = f'<path d="{FACE}{hole}" fill="url(#{p}-face)" fill-rule="evenodd"/>'
    chin = (f'<path d="M-30 -430 Q0 -418 30 -430" fill="none" stroke="{SKIN_SHADE}" stroke-width="3" '
            'stroke-linecap="round" opacity="0.35"/>')
    if not hairline:
        return shape + chin
    top = hairline_path()
    clip = (f'<clipPath id="{p}-below-hairline"><path d="{top} L200 -300 L-200 -300 Z"/></clipPath>')
    shade = (f'<path d="{top} L82 -520 C60 -544 30 -552 0 -552 C-30 -552 -60 -544 -82 -520 Z" '
             f'fill="url(#{p}-hairline)" opacity="0.7"/>')
    return (f'<defs>{clip}</defs><g clip-path="url(#{p}-below-hairline)">{shape}{shade}</g>' + chin)


def open_at_eyes(body, p="p"):
    """`body` with both eye openings cut out of everything it draws, so the whites and
    irises drawn under the picture show there."""
    holes = "".join(f'<ellipse cx="{x}" cy="{EYE_Y}" rx="{EYE_RX}" ry="{EYE_RY}" fill="#000000"/>'
                    for x in eyes().values())
    return (f'<defs><mask id="{p}-eyes" maskUnits="userSpaceOnUse" x="-400" y="-800" width="800" '
            f'height="900"><rect x="-400" y="-800" width="800" height="900" fill="#ffffff"/>{holes}'
            f'</mask></defs><g mask="url(#{p}-eyes)">{body}</g>')


def hairline_path():
    """The rounded edge of her hair over her forehead and temples, from the left ear to the
    right: an open path (left to right) to close as a caller needs."""
    return "M-82 -476 C-82 -536 -52 -566 0 -566 C52 -566 82 -536 82 -476"


def eye_white(x):
    return (f'<ellipse cx="{x}" cy="{EYE_Y}" rx="{EYE_RX + 1}" ry="{EYE_RY + 1}" fill="#ffffff"/>'
            f'<path d="M{x - EYE_RX} {EYE_Y - 4} Q{x} {EYE_Y - EYE_RY - 6} {x + EYE_RX} {EYE_Y - 4}" '
            f'fill="none" stroke="#d8d8f0" stroke-width="6" opacity="0.7"/>')


def iris(x, colours=IRIS, gid="iris", inward=True):
    """The iris of the eye at x, a little inward (mirrored for the right eye) unless one
    picture serves both eyes."""
    light, mid, dark = colours
    inward = 0 if not inward else IRIS_DX if x < 0 else -IRIS_DX
    cx, cy = x - inward, EYE_Y + IRIS_DY
    glint = -6 if x < 0 else 6
    return (f'<defs><radialGradient id="{gid}" cx="0.5" cy="0.65" r="0.6">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.55" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient></defs>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{IRIS_RX}" ry="{IRIS_RY}" fill="url(#{gid})" '
            f'stroke="{dark}" stroke-width="1.5"/>'
            f'<ellipse cx="{cx}" cy="{cy + 2}" rx="7" ry="9" fill="{PUPIL}"/>'
            f'<circle cx="{cx + glint}" cy="{cy - 8}" r="6" fill="#ffffff"/>'
            f'<circle cx="{cx - glint}" cy="{cy + 8}" r="2.5" fill="#ffffff"/>')


def lid(x, lashes=True):
    """The upper lid line over the open eye at x, with two lashes at its outer corner."""
    o = -1 if x < 0 else 1
    line = (f'<path d="M{x - o * 22} {EYE_Y - 2} C{x - o * 16} {EYE_Y - 26} {x + o * 16} {EYE_Y - 28} '
            f'{x + o * 22} {EYE_Y - 6}" fill="none" stroke="{INK}" stroke-width="{INK_WIDTH}" '
            'stroke-linecap="round"/>')
    if lashes:
        line += (f'<path d="M{x + o * 19} {EYE_Y - 10} L{x + o * 28} {EYE_Y - 16} '
                 f'M{x + o * 16} {EYE_Y - 16} L{x + o * 23} {EYE_Y - 24}" fill="none" stroke="{INK}" '
                 'stroke-width="3.5" stroke-linecap="round"/>')
    return line


def closed_eye(x, p="p"):
    """The eye at x shut: the lid in skin over the opening, the lash line curved down."""
    o = -1 if x < 0 else 1
    return (f'<ellipse cx="{x}" cy="{EYE_Y}" rx="{EYE_RX + 2}" ry="{EYE_RY + 2}" fill="url(#{p}-face)"/>'
            f'<path d="M{x - 22} {EYE_Y + 2} Q{x} {EYE_Y + 16} {x + 22} {EYE_Y + 2}" fill="none" '
            f'stroke="{INK}" stroke-width="{INK_WIDTH}" stroke-linecap="round"/>'
            + "".join(f'<path d="M{x + k} {EYE_Y + 8 + abs(k) * -0.2} l{k * 0.25} 8" fill="none" stroke="{INK}" '
                      'stroke-width="3" stroke-linecap="round"/>' for k in (-12, 0, 12))
            + f'<path d="M{x + o * 22} {EYE_Y + 2} l{o * 6} -4" stroke="{INK}" stroke-width="3" '
              'stroke-linecap="round"/>')


BROW_MOODS = {
    # (inner end's lift, middle's lift, outer end's lift), units up from BROW_Y + 4
    "normal": (0, 8, 4),
    "happy": (2, 11, 2),
    "angry": (-5, 5, 8),
    "sad": (7, 7, -2),
}


def brows(mood="normal", colour=BROW):
    inner, middle, outer = BROW_MOODS[mood]
    base = BROW_Y + 4
    out = []
    for o in (-1, 1):
        out.append(f'<path d="M{o * 46} {base - outer} Q{o * 32} {base - middle * 2 + 4} {o * 16} {base - inner}" '
                   f'fill="none" stroke="{colour}" stroke-width="4.5" stroke-linecap="round"/>')
    return "".join(out)


def nose():
    return (f'<path d="M-3 {NOSE_Y} Q0 {NOSE_Y + 3} 3 {NOSE_Y}" fill="none" stroke="{NOSE}" '
            'stroke-width="2.5" stroke-linecap="round"/>')


def mouth(mood="normal", colour=LIPS):
    y = MOUTH_Y
    if mood == "happy":
        return (f'<path d="M-15 {y - 6} Q0 {y + 14} 15 {y - 6} Q0 {y - 1} -15 {y - 6} Z" fill="#c23a6a" '
                f'stroke="{colour}" stroke-width="2.5" stroke-linejoin="round"/>'
                f'<path d="M-7 {y + 3} Q0 {y + 7} 7 {y + 3} Q0 {y + 1} -7 {y + 3} Z" fill="#ff8fa8"/>')
    if mood == "angry":
        return (f'<path d="M-11 {y + 1} Q0 {y - 7} 11 {y + 1} Q0 {y - 2} -11 {y + 1} Z" fill="{colour}" '
                f'stroke="{colour}" stroke-width="2.5" stroke-linejoin="round"/>')
    return (f'<path d="M-13 {y - 5} Q0 {y + 8} 13 {y - 5} Q0 {y} -13 {y - 5} Z" fill="{colour}" '
            f'stroke="{colour}" stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M-6 {y + 2} Q0 {y + 5} 6 {y + 2}" fill="none" stroke="{LIPS_LIGHT}" '
            'stroke-width="2" stroke-linecap="round"/>')


def cheeks(colour=CHEEKS, opacity=0.5):
    return "".join(f'<ellipse cx="{o * CHEEK_X}" cy="{CHEEK_Y}" rx="14" ry="8" fill="{colour}" '
                   f'opacity="{opacity}"/>' for o in (-1, 1))


def features(mood="normal"):
    """Brows, nose, mouth and cheeks: what the face carries when no sprite of a room
    draws them separately."""
    return brows(mood) + cheeks() + nose() + mouth(mood)


def neck_shoulders(p="p"):
    return (f'<path d="M-13 -432 L13 -432 L15 -396 L-15 -396 Z" fill="url(#{p}-limb)"/>'
            f'<path d="M-56 -392 C-44 -404 -26 -408 -15 -402 Q0 -394 15 -402 C26 -408 44 -404 56 -392 '
            f'Q40 -384 0 -384 Q-40 -384 -56 -392 Z" fill="url(#{p}-limb)"/>'
            f'<path d="M-13 -428 Q0 -420 13 -428" fill="none" stroke="{SKIN_SHADE}" stroke-width="3" '
            'opacity="0.5"/>')


def long_hair_back(p="p"):
    """Her own long hair, behind the head and shoulders."""
    return (f'<path d="M0 -628 C-70 -628 -112 -585 -114 -520 C-116 -470 -104 -430 -112 -392 '
            "C-118 -365 -124 -350 -110 -336 C-98 -346 -96 -356 -86 -348 C-76 -340 -80 -352 -66 -356 "
            "L66 -356 C80 -352 76 -340 86 -348 C96 -356 98 -346 110 -336 "
            'C124 -350 118 -365 112 -392 C104 -430 116 -470 114 -520 C112 -585 70 -628 0 -628 Z" '
            f'fill="url(#{p}-hair)"/>'
            + "".join(f'<path d="M{o * 96} -560 Q{o * 108} -470 {o * 100} -380" fill="none" stroke="{HAIR[2]}" '
                      'stroke-width="3" stroke-linecap="round" opacity="0.5"/>' for o in (-1, 1)))


def skeleton_groups():
    """The main screen's skeleton parts that are her face: {group id: SVG content}."""
    def eye(x, side):
        return (f'<g id="eye-{side}">{eye_white(x)}{iris(x, gid="m-iris-" + side)}{lid(x)}</g>')
    return {
        "head": defs("m") + ears("m") + face("m", holes=False),
        "eyes": eye(-EYE_X, "left") + eye(EYE_X, "right"),
        "face": features(),
    }


# ---- placing her in a room ----------------------------------------------------------------

class Room:
    """Where a room shows her: `scale` points a unit, her eyes' midpoint at the layer point
    `eyes_at`, the layer drawing a point `squeeze` times as tall as it is stored."""

    def __init__(self, scale, eyes_at, squeeze=1.0):
        self.scale = scale
        self.eyes_at = eyes_at
        self.squeeze = squeeze

    def unit(self, layer_x, layer_y):
        """The princess point under a layer point."""
        ex, ey = self.eyes_at
        return (layer_x - ex) / self.scale, EYE_Y - (layer_y - ey) * self.squeeze / self.scale

    def svg(self, view_w, view_h, at, body):
        """A picture of `view_w` x `view_h` points on screen whose sprite stands at the layer
        point `at`, drawing `body` in princess units."""
        cx, cy = self.unit(*at)
        s = self.scale
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {view_w:.2f} {view_h:.2f}">\n'
                f'  <g transform="translate({view_w / 2:.3f} {view_h / 2:.3f}) scale({s:.5f}) '
                f'translate({-cx:.3f} {-cy:.3f})">\n{body}\n  </g>\n</svg>\n')

