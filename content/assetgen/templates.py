"""SVG templates for the pictures that share one look: the round candy buttons and the
framed level cards. A template draws in the picture's on-screen size (its view size, from
pictures.tsv), so the same button reads round wherever a screen squeezes it."""

import math
import os
import re

from . import palette

# icon, colour, off (slashed), shape. The arrows that turn a page (a panel's page, a stage, the
# level screen's carousel) are lilac circles with a chevron; the arrow that goes on to the next
# activity is a green rounded tile with a bold arrow, so the two never look alike.
BUTTONS = {
    "gear": ("gear", "lilac", False),
    "home": ("home", "pink", False),
    "levels": ("levels", "pink", False),
    "music_on": ("music", "teal", False),
    "music_off": ("music", "teal", True),
    "sound_on": ("speaker", "gold", False),
    "sound_off": ("speaker", "gold", True),
    "camera": ("camera", "coral", False),
    "arrow_previous": ("chevron_left", "lilac", False),
    "arrow_next": ("chevron_right", "lilac", False),
    "next_activity": ("arrow_right", "green", False, "tile"),
    "previous_activity": ("arrow_left", "green", False, "tile"),
}

# Icons in a 100 x 100 box, white, drawn over the button's body.
ICONS = {
    "play": '<path d="M38 24 L78 50 L38 76 Z" stroke-linejoin="round" stroke-width="12"/>',
    "arrow_right": '<path d="M20 41 H50 V24 L82 50 L50 76 V59 H20 Z" stroke-linejoin="round" '
                   'stroke-width="9"/>',
    "arrow_left": '<path d="M80 41 H50 V24 L18 50 L50 76 V59 H80 Z" stroke-linejoin="round" '
                  'stroke-width="9"/>',
    "chevron_right": '<path d="M38 22 L66 50 L38 78" fill="none" stroke-width="17" '
                     'stroke-linecap="round" stroke-linejoin="round"/>',
    "chevron_left": '<path d="M62 22 L34 50 L62 78" fill="none" stroke-width="17" '
                    'stroke-linecap="round" stroke-linejoin="round"/>',
    "home": '<path d="M50 16 L86 48 H75 V82 H25 V48 H14 Z" stroke-linejoin="round" '
            'stroke-width="7"/>'
            '<path d="M50 78 C38 68 36 64 36 60 C36 55 40 52 44 52 C47 52 49 54 50 56 '
            'C51 54 53 52 56 52 C60 52 64 55 64 60 C64 64 62 68 50 78 Z" '
            'fill="{body}" stroke="none"/>',
    "levels": '<rect x="18" y="18" width="28" height="28" rx="8"/>'
              '<rect x="54" y="18" width="28" height="28" rx="8"/>'
              '<rect x="18" y="54" width="28" height="28" rx="8"/>'
              '<rect x="54" y="54" width="28" height="28" rx="8"/>',
    "music": '<ellipse cx="33" cy="72" rx="12" ry="9" transform="rotate(-20 33 72)"/>'
             '<ellipse cx="69" cy="64" rx="12" ry="9" transform="rotate(-20 69 64)"/>'
             '<path d="M41 70 V30 L77 20 V62 H73 V33 L45 41 V70 Z" stroke-linejoin="round" '
             'stroke-width="4"/>',
    "speaker": '<path d="M18 40 H34 L56 22 V78 L34 60 H18 Z" stroke-linejoin="round" '
               'stroke-width="7"/>'
               '<path d="M66 38 Q74 50 66 62 M75 29 Q89 50 75 71" fill="none" '
               'stroke-width="7" stroke-linecap="round"/>',
    "camera": '<rect x="14" y="32" width="72" height="50" rx="12"/>'
              '<rect x="34" y="22" width="28" height="16" rx="5"/>'
              '<circle cx="50" cy="57" r="17" fill="{body}" stroke="none"/>'
              '<circle cx="50" cy="57" r="10"/>'
              '<circle cx="74" cy="42" r="4" fill="{body}" stroke="none"/>',
}


def _gear_path():
    """Eight rounded teeth around a ring, in the icon box."""
    points = []
    teeth = 8
    for i in range(teeth * 4):
        angle = (i / (teeth * 4)) * 2 * math.pi - math.pi / 2
        radius = 40 if (i % 4) in (1, 2) else 29
        points.append((50 + radius * math.cos(angle), 50 + radius * math.sin(angle)))
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in points) + " Z"
    return (f'<path d="{d}" stroke-linejoin="round" stroke-width="7"/>'
            '<circle cx="50" cy="50" r="12" fill="{body}" stroke="none"/>')


ICONS["gear"] = _gear_path()

SLASH = ('<path d="M22 22 L78 78" stroke="#ffffff" stroke-width="20" stroke-linecap="round"/>'
         f'<path d="M22 22 L78 78" stroke="{palette.NO}" stroke-width="11" '
         'stroke-linecap="round"/>')


def round_button(view_w, view_h, icon, colour, off=False):
    light, mid, dark = palette.BUTTON_COLOURS["grey" if off else colour]
    r = min(view_w, view_h) / 2 * 0.9
    cx, cy = view_w / 2, view_h / 2 - r * 0.03
    icon_svg = ICONS[icon].replace("{body}", mid)
    size = r * 1.08
    slash = SLASH if off else ""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {view_w:.2f} {view_h:.2f}">
  <defs>
    <radialGradient id="body" cx="0.5" cy="0.28" r="0.78">
      <stop offset="0" stop-color="{light}"/>
      <stop offset="0.55" stop-color="{mid}"/>
      <stop offset="1" stop-color="{dark}"/>
    </radialGradient>
    <filter id="soft" x="-30%" y="-30%" width="160%" height="160%">
      <feGaussianBlur stdDeviation="{r * 0.05:.2f}"/>
    </filter>
  </defs>
  <circle cx="{cx:.2f}" cy="{cy + r * 0.07:.2f}" r="{r:.2f}" fill="{palette.SHADOW}" opacity="0.3" filter="url(#soft)"/>
  <circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.97:.2f}" fill="#ffffff"/>
  <circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.84:.2f}" fill="url(#body)"/>
  <ellipse cx="{cx:.2f}" cy="{cy - r * 0.46:.2f}" rx="{r * 0.52:.2f}" ry="{r * 0.25:.2f}" fill="#ffffff" opacity="0.45"/>
  <g transform="translate({cx - size / 2:.2f} {cy - size / 2:.2f}) scale({size / 100:.4f})">
    <g transform="translate(0 3)" fill="{dark}" stroke="{dark}" opacity="0.55">{icon_svg}</g>
    <g fill="#ffffff" stroke="#ffffff">{icon_svg}</g>
    {slash}
  </g>
</svg>
"""


def tile_button(view_w, view_h, icon, colour):
    """A rounded square with the icon, a little larger than a round button of the same box."""
    light, mid, dark = palette.BUTTON_COLOURS[colour]
    side = min(view_w, view_h) * 0.9
    x, y = (view_w - side) / 2, (view_h - side) / 2 - side * 0.02
    inner = side * 0.86
    ix, iy = x + (side - inner) / 2, y + (side - inner) / 2
    icon_svg = ICONS[icon].replace("{body}", mid)
    size = inner * 0.98
    cx, cy = view_w / 2, y + side / 2
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {view_w:.2f} {view_h:.2f}">
  <defs>
    <linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{light}"/>
      <stop offset="0.5" stop-color="{mid}"/>
      <stop offset="1" stop-color="{dark}"/>
    </linearGradient>
    <filter id="soft" x="-30%" y="-30%" width="160%" height="160%">
      <feGaussianBlur stdDeviation="{side * 0.025:.2f}"/>
    </filter>
  </defs>
  <rect x="{x:.2f}" y="{y + side * 0.06:.2f}" width="{side:.2f}" height="{side:.2f}" rx="{side * 0.28:.2f}" fill="{palette.SHADOW}" opacity="0.3" filter="url(#soft)"/>
  <rect x="{x:.2f}" y="{y:.2f}" width="{side:.2f}" height="{side:.2f}" rx="{side * 0.28:.2f}" fill="#ffffff"/>
  <rect x="{ix:.2f}" y="{iy:.2f}" width="{inner:.2f}" height="{inner:.2f}" rx="{inner * 0.26:.2f}" fill="url(#body)"/>
  <rect x="{ix + inner * 0.14:.2f}" y="{iy + inner * 0.07:.2f}" width="{inner * 0.72:.2f}" height="{inner * 0.2:.2f}" rx="{inner * 0.1:.2f}" fill="#ffffff" opacity="0.4"/>
  <g transform="translate({cx - size / 2:.2f} {cy - size / 2:.2f}) scale({size / 100:.4f})">
    <g transform="translate(0 3)" fill="{dark}" stroke="{dark}" opacity="0.55">{icon_svg}</g>
    <g fill="#ffffff" stroke="#ffffff">{icon_svg}</g>
  </g>
</svg>
"""


# card name -> (label, panel gradient top, bottom, ink)
CARDS = {
    "hair": ("Hair Salon", "#ffe3f0", "#ff9fcb", "#d6477f"),
    "spa": ("Spa", "#dcfcf6", "#7cdccf", "#178f85"),
    "makeup": ("Make-Up", "#f3e8ff", "#bf9cf2", "#7446c2"),
    "dressup": ("Dress Up", "#fff0e4", "#ffb49c", "#d65a48"),
}

_OUTER_SVG = re.compile(r"<svg\b[^>]*>|</svg>\s*$", re.S)


def _inner(svg_text):
    """The content of an SVG file without its outermost element."""
    return _OUTER_SVG.sub("", svg_text).strip()


def level_card(view_w, view_h, label, top, bottom, ink, illustration):
    """A gold-framed card: a coloured panel with the activity's picture and a label."""
    w, h = view_w, view_h
    sparkles = "".join(
        f'<path d="{palette.star_path(x, y, s)}" fill="#ffffff" opacity="{o}"/>'
        for x, y, s, o in ((58, 66, 9, 0.9), (w - 56, 80, 12, 0.8), (70, h - 150, 7, 0.7),
                           (w - 62, h - 160, 9, 0.85), (w / 2 + 20, 44, 6, 0.7))
    )
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w:.2f} {h:.2f}">
  <defs>
    <linearGradient id="frame" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="#fff4c2"/>
      <stop offset="0.45" stop-color="#ffd35c"/>
      <stop offset="1" stop-color="#e59a2c"/>
    </linearGradient>
    <linearGradient id="panel" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    <radialGradient id="glow" cx="0.5" cy="0.42" r="0.5">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
    <filter id="soft" x="-20%" y="-20%" width="140%" height="140%">
      <feGaussianBlur stdDeviation="5"/>
    </filter>
  </defs>
  <rect x="10" y="14" width="{w - 20:.2f}" height="{h - 22:.2f}" rx="38" fill="{palette.SHADOW}" opacity="0.35" filter="url(#soft)"/>
  <rect x="6" y="6" width="{w - 12:.2f}" height="{h - 16:.2f}" rx="36" fill="url(#frame)"/>
  <rect x="9" y="9" width="{w - 18:.2f}" height="{h - 22:.2f}" rx="33" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="3"/>
  <rect x="22" y="22" width="{w - 44:.2f}" height="{h - 48:.2f}" rx="24" fill="url(#panel)"/>
  <ellipse cx="{w / 2:.2f}" cy="{h * 0.38:.2f}" rx="{w * 0.42:.2f}" ry="{h * 0.3:.2f}" fill="url(#glow)"/>
  {sparkles}
  <svg x="{(w - 280) / 2:.2f}" y="34" width="280" height="280" viewBox="0 0 280 280">
    {illustration}
  </svg>
  <rect x="40" y="{h - 104:.2f}" width="{w - 80:.2f}" height="66" rx="33" fill="{ink}" opacity="0.25" transform="translate(0 4)"/>
  <rect x="40" y="{h - 104:.2f}" width="{w - 80:.2f}" height="66" rx="33" fill="#ffffff" stroke="{ink}" stroke-width="4"/>
  <text x="{w / 2:.2f}" y="{h - 59:.2f}" font-family="Comfortaa" font-weight="bold" font-size="34" text-anchor="middle" fill="{ink}">{label}</text>
</svg>
"""


def render(ctx, picture):
    """(SVG text, files it depends on) for a template source such as "button:gear"."""
    kind, _, name = picture.source.partition(":")
    view_w, view_h = picture.view_size()
    deps = [__file__, palette.__file__]
    if kind == "button" and name in BUTTONS:
        icon, colour, off, *shape = BUTTONS[name]
        if shape == ["tile"]:
            return tile_button(view_w, view_h, icon, colour), deps
        return round_button(view_w, view_h, icon, colour, off), deps
    if kind == "card" and name in CARDS:
        label, top, bottom, ink = CARDS[name]
        path = os.path.join(ctx.content_dir, "svg", "cards", name + ".svg")
        with open(path, encoding="utf-8") as f:
            illustration = _inner(f.read())
        return level_card(view_w, view_h, label, top, bottom, ink, illustration), deps + [path]
    if kind == "strand":
        from . import hair_pictures
        if name in hair_pictures.STYLES:
            return hair_pictures.strand_svg(name), deps + [hair_pictures.__file__]
    if kind == "foam" and name == "shampoo_bubble":
        from . import hair_pictures
        return hair_pictures.shampoo_bubble_svg(view_w, view_h), deps + [hair_pictures.__file__]
    if kind == "princess" and name == "hair_background":
        from . import princess, princess_rooms
        path = os.path.join(ctx.content_dir, "svg", "HV_Background.svg")
        with open(path, encoding="utf-8") as f:
            room = f.read()
        return princess_rooms.salon_background(room), deps + [path, princess.__file__,
                                                              princess_rooms.__file__]
    if kind == "princess":
        from . import princess, princess_rooms
        svg = princess_rooms.render(name, view_w, view_h)
        if svg is not None:
            return svg, deps + [princess.__file__, princess_rooms.__file__,
                               princess_rooms.H.__file__]
    raise ValueError(f"{picture.name}: unknown picture source '{picture.source}'")
