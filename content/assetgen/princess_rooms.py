"""The princess's pictures of the hair salon and the spa, drawn from the one model
(princess.py) at each room's scale, her eyes where the room's layout puts the eye sprites.
A table row names one as "princess:NAME"; its view size comes from the table.

The hair salon's layer is squeezed to 0.8 and shows her at 1.5 points a unit with her eyes at
(384, 747) in the layer: HairSalonConfig.json places every face sprite, and the strand roots
of that file lie along her hairline and temples. The spa's layer is squeezed the same way and
shows her lying down at 181 / 60 points a unit (her eyes at 290 and 471, y 552: SpaConfig.json
and the spa's set-up place the sprites, the pimples and the stray brow hairs)."""

from . import hair_pictures as H
from . import princess as P

HAIR_ROOM = P.Room(1.5, (384, 747), 0.8)
SPA_ROOM = P.Room(181 / 60, (380.5, 552), 0.8)


def _both(piece):
    return "".join(piece(x) for x in P.eyes().values())


# ---- the hair salon -----------------------------------------------------------------------

def salon_cape():
    """The salon's cape over her shoulders: lilac, with a white collar and dots."""
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#ffffff" opacity="0.75"/>'
                   for x, y in ((-96, -300), (-60, -330), (-20, -296), (20, -330), (60, -300),
                                (100, -326), (-120, -270), (130, -280), (-40, -270), (40, -268)))
    return ('<defs><linearGradient id="cape" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#e9dcff"/><stop offset="1" stop-color="#b48cf0"/>'
            '</linearGradient></defs>'
            '<path d="M-26 -404 C-60 -398 -96 -380 -112 -350 C-128 -320 -136 -280 -140 -240 '
            'L140 -240 C136 -280 128 -320 112 -350 C96 -380 60 -398 26 -404 Q0 -396 -26 -404 Z" '
            'fill="url(#cape)"/>'
            '<path d="M-96 -374 Q-70 -356 -40 -372 M96 -374 Q70 -356 40 -372" fill="none" '
            'stroke="#9a6fe0" stroke-width="3" stroke-linecap="round" opacity="0.5"/>'
            + dots +
            '<path d="M-30 -406 Q-20 -380 0 -378 Q20 -380 30 -406 Q14 -396 0 -396 Q-14 -396 -30 -406 Z" '
            'fill="#ffffff" stroke="#e0d0f5" stroke-width="2"/>')


def hair_body():
    return P.defs() + P.open_at_eyes(P.ears() + P.neck_shoulders() + salon_cape()
                                     + P.face(holes=True, hairline=True) + P.cheeks() + P.nose())


def hair_closed_eyes():
    return P.defs() + _both(P.closed_eye)


HAIR_PICTURES = {
    "hair_body": ((384, 647), hair_body),
    "hair_eye_whites": ((384, 747), lambda: _both(P.eye_white)),
    "hair_iris_left": ((339, 745.8), lambda: P.iris(-P.EYE_X)),
    "hair_iris_right": ((429, 745.8), lambda: P.iris(P.EYE_X)),
    "hair_lashes": ((384, 764.5), lambda: _both(P.lid)),
    "hair_eyes_shut": ((384, 747), hair_closed_eyes),
    "hair_brows_normal": ((384, 793.2), lambda: P.brows("normal")),
    "hair_brows_happy": ((384, 793.2), lambda: P.brows("happy")),
    "hair_brows_angry": ((384, 793.2), lambda: P.brows("angry")),
    "hair_brows_sad": ((384, 793.2), lambda: P.brows("sad")),
    "hair_lips_normal": ((384, 643.2), lambda: P.mouth("normal")),
    "hair_lips_happy": ((384, 643.2), lambda: P.mouth("happy")),
    "hair_lips_angry": ((384, 643.2), lambda: P.mouth("angry")),
}


# ---- the spa ------------------------------------------------------------------------------

def spa_robe():
    """A soft white bath robe over her shoulders, its collar crossed."""
    return ('<defs><linearGradient id="robe" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#ffd6ea"/>'
            '</linearGradient></defs>'
            '<path d="M-24 -404 C-60 -400 -100 -384 -118 -356 L-124 -330 L124 -330 L118 -356 '
            'C100 -384 60 -400 24 -404 L0 -372 Z" fill="url(#robe)" stroke="#f5c6dc" stroke-width="3"/>'
            '<path d="M-24 -404 L10 -352 M24 -404 L-4 -362" fill="none" stroke="#ffb3d5" '
            'stroke-width="5" stroke-linecap="round"/>')


def spa_body():
    return P.defs() + P.open_at_eyes(P.long_hair_back() + P.ears() + P.neck_shoulders() + spa_robe()
                                     + P.face(holes=True) + P.brows() + P.cheeks() + P.nose() + P.mouth())


def spa_towel():
    """The towel wrapped round her head. Its top runs along the top of her picture (she lies
    with her head at the top of the spa), its lower edge along her hairline, above the brows,
    so the stray brow hairs and the forehead stay free."""
    return ('<defs><linearGradient id="towel" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#fff4fb"/><stop offset="1" stop-color="#ffc2dd"/>'
            '</linearGradient></defs>'
            '<path d="M-118 -522 C-124 -566 -120 -596 -96 -604 Q0 -612 102 -604 C126 -596 130 -566 124 -522 '
            'C100 -540 66 -550 30 -552 Q3 -551 -26 -552 C-62 -550 -96 -540 -118 -522 Z" fill="url(#towel)"/>'
            '<path d="M-112 -530 C-86 -550 -48 -560 3 -560 C54 -560 92 -550 118 -530" fill="none" '
            'stroke="#ff8cc0" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M-100 -586 Q3 -596 106 -586" fill="none" stroke="#ffb3d5" stroke-width="3" '
            'stroke-linecap="round"/>'
            '<path d="M10 -604 C30 -590 34 -576 20 -564" fill="none" stroke="#ffb3d5" stroke-width="3" '
            'stroke-linecap="round"/>'
            '<path d="M-80 -576 Q-40 -586 -8 -584 M26 -584 Q60 -584 88 -574" fill="none" '
            'stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')


def spa_open_eyes():
    return _both(lambda x: P.lid(x, lashes=False))


def spa_lashes():
    """The lashes at the outer corners (the lid lines are the eye state's picture)."""
    out = []
    for x in P.eyes().values():
        o = -1 if x < 0 else 1
        out.append(f'<path d="M{x + o * 19} {P.EYE_Y - 10} L{x + o * 28} {P.EYE_Y - 16} '
                   f'M{x + o * 16} {P.EYE_Y - 16} L{x + o * 23} {P.EYE_Y - 24} '
                   f'M{x + o * 21} {P.EYE_Y - 4} L{x + o * 29} {P.EYE_Y - 7}" fill="none" '
                   f'stroke="{P.INK}" stroke-width="3.5" stroke-linecap="round"/>')
    return "".join(out)


def spa_bubble_mask():
    """Lather over her face, heaped of bubbles of every size, her eyes left free. The heap is
    a rounded cloud inside the picture's box (Bubble_FaceMask places it over her cheeks and
    nose), so no bubble is cut by the picture's edge."""
    cx, cy = SPA_ROOM.unit(385, 480)
    rx, ry = 60, 50

    def in_cloud(x, y, margin=0.0):
        return ((x - cx) / (rx - margin)) ** 2 + ((y - cy) / (ry - margin)) ** 2 < 1

    def near_eye(x, y):
        return any(((x - ex) / 24) ** 2 + ((y - P.EYE_Y) / 28) ** 2 < 1 for ex in P.eyes().values())

    eyes = "".join(f'<ellipse cx="{x}" cy="{P.EYE_Y}" rx="23" ry="27" fill="#000000"/>'
                   for x in P.eyes().values())
    lather = ('<defs><mask id="free-eyes" maskUnits="userSpaceOnUse" x="-200" y="-700" width="400" '
              f'height="400"><rect x="-200" y="-700" width="400" height="400" fill="#ffffff"/>{eyes}'
              '</mask><filter id="fluff" x="-10%" y="-10%" width="120%" height="120%">'
              '<feGaussianBlur stdDeviation="2.5"/></filter></defs>'
              f'<g mask="url(#free-eyes)"><ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx - 6}" ry="{ry - 6}" '
              'fill="#ffffff" opacity="0.8" filter="url(#fluff)"/></g>')
    bubbles = H.foam_cover(16, (cx - rx, cy - ry, cx + rx, cy + ry),
                           lambda x, y: in_cloud(x, y, 9) and not near_eye(x, y), 120, 7)
    return H.BUBBLE_DEFS + lather + "".join(H.bubble(x, y, r, t) for x, y, r, t in bubbles)


SPA_PICTURES = {
    "spa_bubble_mask": ((385, 480), spa_bubble_mask),
    "spa_body": ((380, 470), spa_body),
    "spa_towel": ((391, 758), spa_towel),
    "spa_eye_whites": ((378, 554), lambda: _both(P.eye_white)),
    "spa_iris_left": ((290, 552), lambda: P.iris(-P.EYE_X)),
    "spa_iris_right": ((471, 552), lambda: P.iris(P.EYE_X)),
    "spa_eyes_open": ((380, 560), spa_open_eyes),
    "spa_eyes_shut": ((380, 560), hair_closed_eyes),
    "spa_lashes": ((380, 572), spa_lashes),
}


def scalp():
    """The top of her head under the hair: scalp-coloured, so where the strands are cut,
    trimmed or shaved away her head still ends in a round crown."""
    return ('<defs><radialGradient id="scalp" cx="0.45" cy="0.35" r="0.7">'
            f'<stop offset="0" stop-color="{P.SKIN[1]}"/><stop offset="1" stop-color="{P.SKIN[2]}"/>'
            '</radialGradient></defs>'
            '<ellipse cx="0" cy="-520" rx="82" ry="72" fill="url(#scalp)"/>')


def salon_background(room_svg):
    """The salon's room picture with her scalp painted where her head is. The back strands
    lie behind every sprite of her face but in front of the room, so her crown is drawn in
    the room: the salon shows the room 1:1 with its y the distance from the top of the
    screen, and her eyes at screen height 610 (layer 747 squeezed to 0.8 and lowered 90)."""
    s = HAIR_ROOM.scale
    eyes_from_top = 1024 - 610
    group = (f'<g transform="translate(384 {eyes_from_top - s * P.EYE_Y:.2f}) scale({s})">'
             f'{scalp()}</g>')
    end = room_svg.rindex("</svg>")
    return room_svg[:end] + "  <!-- her crown, behind the strands (assetgen/princess_rooms.py) -->\n  " \
        + group + "\n" + room_svg[end:]


def render(name, view_w, view_h):
    """SVG text of the picture `name` at its on-screen size, or None when there is none."""
    for room, table in ((HAIR_ROOM, HAIR_PICTURES), (SPA_ROOM, SPA_PICTURES)):
        if name in table:
            at, draw = table[name]
            return room.svg(view_w, view_h, at, draw())
    return None
