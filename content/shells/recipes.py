"""The shells' own pictures, in the assets folder under the prefix "Shell_": the installed
page's icons (the web build copies them beside its manifest) and what the desktop window
draws over the game: the "saved" card and the grown-up's gate. None of them is a picture of
the game's screens, so they stay out of the picture tables and the atlas pages.

    Shell_Icon192.png, Shell_Icon512.png   the app's icon (a crown on the game's pink)
    Shell_IconMaskable512.png              the same with its crown inside the safe circle,
                                           for launchers that cut icons to a shape
    Shell_Card.png                         the card's body; the thumbnail goes in its left
                                           square (CARD_THUMBNAIL below, in its pixels)
    Shell_Gate.png                         the gate's panel: words, the ring's track and the
                                           cancel button (GATE_* below)

The window keeps the same rectangles in hosts/desktop/ShellOverlay.cpp; change them together."""

import os

from assetgen import cache, palette, pictures

PINK_LIGHT, PINK, PINK_DARK = palette.BUTTON_COLOURS["pink"]
GOLD_LIGHT, GOLD, GOLD_DARK = palette.BUTTON_COLOURS["gold"]
LILAC_LIGHT, LILAC, LILAC_DARK = palette.BUTTON_COLOURS["lilac"]
THEME = "#e85a9b"  # the page's theme colour (manifest, page.css)

CARD_SIZE = (280, 96)
CARD_THUMBNAIL = (12, 12, 54, 72)  # x, y, width, height from the top left (3:4)
GATE_SIZE = (600, 560)
GATE_RING = (300, 292, 92)  # centre x, centre y, radius of the ring's track
GATE_CANCEL = (190, 440, 220, 76)  # x, y, width, height of the cancel button


def _crown(cx, cy, size):
    """A golden crown with three jewels, centred on (cx, cy), `size` wide."""
    s = size / 100
    points = [(-50, 30), (-50, -25), (-25, 0), (0, -40), (25, 0), (50, -25), (50, 30)]
    path = "M" + " L".join(f"{cx + x * s:.1f} {cy + y * s:.1f}" for x, y in points) + " Z"
    band = f'<rect x="{cx - 50 * s:.1f}" y="{cy + 22 * s:.1f}" width="{100 * s:.1f}" ' \
           f'height="{16 * s:.1f}" rx="{5 * s:.1f}" fill="{GOLD_DARK}"/>'
    jewels = "".join(
        f'<circle cx="{cx + x * s:.1f}" cy="{cy + y * s:.1f}" r="{r * s:.1f}" fill="{c}"/>'
        for x, y, r, c in ((-50, -27, 7, PINK), (0, -43, 8, LILAC), (50, -27, 7, PINK),
                           (0, 8, 9, PINK_DARK)))
    return (f'<path d="{path}" fill="url(#gold)" stroke="{GOLD_DARK}" '
            f'stroke-width="{3 * s:.1f}" stroke-linejoin="round"/>{band}{jewels}')


def _defs():
    return (f'<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{PINK_LIGHT}"/><stop offset="1" stop-color="{PINK}"/>'
            f'</linearGradient><linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{GOLD_LIGHT}"/><stop offset="0.6" stop-color="{GOLD}"/>'
            f'<stop offset="1" stop-color="{GOLD_DARK}"/></linearGradient></defs>')


def icon_svg(maskable):
    # A maskable icon fills its square and keeps what matters inside the middle 80 %.
    body = ('<rect width="512" height="512" fill="url(#bg)"/>' if maskable else
            '<rect x="16" y="16" width="480" height="480" rx="112" fill="url(#bg)" '
            f'stroke="{PINK_DARK}" stroke-width="8"/>')
    sparkles = "".join(
        f'<path d="{palette.star_path(x, y, r)}" fill="#ffffff" opacity="0.9"/>'
        for x, y, r in ((140, 150, 26), (380, 130, 20), (392, 372, 24), (128, 380, 16)))
    crown = _crown(256, 262, 230 if maskable else 270)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">{_defs()}'
            f'{body}{sparkles}{crown}</svg>')


def card_svg():
    w, h = CARD_SIZE
    x, y, tw, th = CARD_THUMBNAIL
    tick = f'M{tw + 40} 50 l10 11 l20 -24'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}">'
            f'<rect x="2" y="4" width="{w - 4}" height="{h - 6}" rx="26" fill="{palette.SHADOW}" '
            f'opacity="0.25"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 8}" rx="26" fill="#fff5fa" '
            f'stroke="{PINK}" stroke-width="4"/>'
            f'<rect x="{x - 3}" y="{y - 3}" width="{tw + 6}" height="{th + 6}" rx="8" '
            f'fill="{PINK_LIGHT}"/>'
            f'<circle cx="{tw + 50}" cy="48" r="20" fill="{THEME}"/>'
            f'<path d="{tick}" fill="none" stroke="#ffffff" stroke-width="6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<text x="{tw + 84}" y="62" font-family="Comfortaa" font-weight="bold" '
            f'font-size="38" fill="#5a2a48">saved</text></svg>')


def gate_svg():
    w, h = GATE_SIZE
    cx, cy, r = GATE_RING
    bx, by, bw, bh = GATE_CANCEL
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}">{_defs()}'
            f'<rect x="6" y="10" width="{w - 12}" height="{h - 14}" rx="40" '
            f'fill="{palette.SHADOW}" opacity="0.3"/>'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 14}" rx="40" fill="#fff5fa" '
            f'stroke="{PINK}" stroke-width="6"/>'
            f'<text x="{w / 2}" y="76" text-anchor="middle" font-family="Lobster Two" '
            f'font-weight="bold" font-size="52" fill="{PINK_DARK}">For grown-ups</text>'
            f'<text x="{w / 2}" y="130" text-anchor="middle" font-family="Comfortaa" '
            f'font-weight="bold" font-size="25" fill="#5a2a48">Press and hold the ring</text>'
            f'<text x="{w / 2}" y="164" text-anchor="middle" font-family="Comfortaa" '
            f'font-weight="bold" font-size="25" fill="#5a2a48">for three seconds to go on</text>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{PINK_LIGHT}" '
            f'stroke-width="22"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - 26}" fill="url(#bg)"/>'
            f'<path d="{palette.star_path(cx, cy, r - 40)}" fill="#ffffff"/>'
            f'<rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="{bh / 2}" '
            f'fill="{LILAC}" stroke="{LILAC_DARK}" stroke-width="4"/>'
            f'<text x="{bx + bw / 2}" y="{by + bh / 2 + 12}" text-anchor="middle" '
            f'font-family="Comfortaa" font-weight="bold" font-size="32" '
            f'fill="#ffffff">Cancel</text></svg>')


PICTURES = {
    "Shell_Icon192.png": (lambda: icon_svg(False), 192, 192),
    "Shell_Icon512.png": (lambda: icon_svg(False), 512, 512),
    "Shell_IconMaskable512.png": (lambda: icon_svg(True), 512, 512),
    "Shell_Card.png": (card_svg, CARD_SIZE[0], CARD_SIZE[1]),
    "Shell_Gate.png": (gate_svg, GATE_SIZE[0], GATE_SIZE[1]),
}


def jobs(ctx):
    result = []
    for name, (draw, width, height) in PICTURES.items():
        output = os.path.join(ctx.assets_dir, name)
        key = cache.recipe_key(__file__, palette.__file__, pictures.__file__, draw(), width,
                               height)
        result.append(ctx.job(name, [output], key,
                              lambda draw=draw, width=width, height=height, output=output:
                              pictures.render_svg(draw(), width, height, output)))
    return result
