"""The hair salon's strands and the soap foam, drawn from numbers so that every strand of a
style has the same build.

A strand picture is light grey to white: the game tints it with the hair's colour, and a
tint multiplies, so the lock keeps its shading (darker at its edges, lighter along its
crown, a sheen across it) in every colour. The lock is built from ribbons laid across it,
each following the lock's centre line, from the darkest and widest to the lightest and
narrowest, so the shading bends with a curl. Both ends are round: the root end, which the
game turns up against her head, overlaps its neighbours without a corner, and a strand the
scissors shorten (the game squeezes the picture) still ends in a round tip.

Picture coordinates are the picture's on-screen size (80 x 320: the salon shows it at 1 x
0.8), y down, the root near the bottom where the table's anchor puts it (5 % up), the tip at
the top."""

import math
import random

VIEW_W, VIEW_H = 80, 320
ROOT_Y = VIEW_H * 0.95          # the anchor's height
TIP_Y = 10
BOTTOM_Y = VIEW_H - 3           # the round root end, just under the picture's bottom edge

# (offset of the ribbon's centre across the lock from -1 to 1, its half-width, grey level):
# the lit side is the left; the last ribbon is the crown's highlight.
RIBBONS = [(0.0, 1.0, 0.58), (-0.06, 0.86, 0.68), (-0.12, 0.7, 0.79), (-0.18, 0.52, 0.88),
           (-0.24, 0.34, 0.95), (-0.3, 0.16, 1.0)]

STYLES = {
    # name: (wave amplitude at the root, at the tip, waves along the strand, sway, phase)
    "straight_1": (0, 0, 0, 3, 0.0),
    "straight_2": (0, 0, 0, 12, 0.0),
    "curl_1": (4, 15, 3.0, 2, 0.0),
    "curl_2": (4, 15, 3.0, 6, 0.5),
    "soft_curl_1": (2, 11, 1.5, 2, 0.0),
    "soft_curl_2": (2, 11, 1.5, 7, 0.4),
}


def _grey(level):
    v = max(0, min(255, round(level * 255)))
    return f"#{v:02x}{v:02x}{v:02x}"


def _centre(style, t):
    """The lock's centre at t (0 at the root end, 1 at the tip)."""
    a0, a1, waves, sway, phase = STYLES[style]
    y = BOTTOM_Y + (TIP_Y - BOTTOM_Y) * t
    amplitude = a0 + (a1 - a0) * t
    x = VIEW_W / 2 + sway * math.sin(math.pi * t) + amplitude * math.sin(2 * math.pi * (waves * t + phase))
    return x, y


def _half_width(style, t):
    """Wide at the root, narrowing to the tip; both ends rounded (a quarter ellipse)."""
    curly = STYLES[style][2] > 0
    body = (25 if curly else 30) * (1 - 0.55 * t ** 1.3)
    root_end, tip_end = 0.035, 0.04
    if t < root_end:
        body *= math.sqrt(max(0.0, 1 - ((root_end - t) / root_end) ** 2))
    if t > 1 - tip_end:
        body *= math.sqrt(max(0.0, 1 - ((t - 1 + tip_end) / tip_end) ** 2))
    return body


def _ribbon(style, offset, half, steps=90):
    """The outline of one ribbon: points along its left edge up, then its right edge down."""
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        x, y = _centre(style, t)
        dx, dy = (a - b for a, b in zip(_centre(style, min(1, t + 0.005)), _centre(style, max(0, t - 0.005))))
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length, dx / length           # the normal, pointing left of the way up
        w = _half_width(style, t)
        mid = offset * w
        left.append((x + nx * (mid - half * w), y + ny * (mid - half * w)))
        right.append((x + nx * (mid + half * w), y + ny * (mid + half * w)))
    points = left + right[::-1]
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"


def _line(style, offset, t0, t1, steps=60):
    pts = []
    for i in range(steps + 1):
        t = t0 + (t1 - t0) * i / steps
        x, y = _centre(style, t)
        x2, y2 = _centre(style, min(1, t + 0.005))
        x1, y1 = _centre(style, max(0, t - 0.005))
        length = math.hypot(x2 - x1, y2 - y1) or 1
        nx = -(y2 - y1) / length
        ny = (x2 - x1) / length
        w = _half_width(style, t) * offset
        pts.append((x + nx * w, y + ny * w))
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)


def strand_svg(style):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {VIEW_W} {VIEW_H}">',
             '  <!-- One strand, upright: the root end at the bottom, the tip at the top; light, '
             'tinted by the game. -->',
             '  <defs><filter id="soft" x="-30%" y="-5%" width="160%" height="110%">'
             '<feGaussianBlur stdDeviation="1.6"/></filter></defs>']
    outer = RIBBONS[0]
    parts.append(f'  <path d="{_ribbon(style, outer[0], outer[1])}" fill="{_grey(outer[2])}"/>')
    parts.append('  <g filter="url(#soft)">')
    for offset, half, level in RIBBONS[1:]:
        parts.append(f'    <path d="{_ribbon(style, offset, half)}" fill="{_grey(level)}"/>')
    parts.append('  </g>')
    # hair lines along the lock, a little darker, thinning out towards the tip
    for offset, shade in ((0.55, 0.5), (0.2, 0.62), (-0.45, 0.7)):
        parts.append(f'  <path d="{_line(style, offset, 0.06, 0.9)}" fill="none" stroke="{_grey(shade)}" '
                     'stroke-width="1.6" stroke-linecap="round" opacity="0.45"/>')
    # the sheen: a soft light band across the lock a third of the way down from the root
    parts.append(f'  <path d="{_line(style, -0.2, 0.2, 0.42)}" fill="none" stroke="#ffffff" stroke-width="9" '
                 'stroke-linecap="round" opacity="0.75" filter="url(#soft)"/>')
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


# ---- foam --------------------------------------------------------------------------------

def bubble(cx, cy, r, turn, gid="bub"):
    """One soap bubble: a clear body with a rim of colour and a glint turned by `turn`."""
    a = math.radians(turn)
    gx, gy = cx + 0.42 * r * math.cos(a), cy + 0.42 * r * math.sin(a)
    sx, sy = cx - 0.35 * r * math.cos(a), cy - 0.35 * r * math.sin(a)
    return (f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#{gid})" stroke="#ffffff" '
            f'stroke-width="{max(1.0, r * 0.09):.1f}"/>'
            f'<ellipse cx="{gx:.1f}" cy="{gy:.1f}" rx="{r * 0.3:.1f}" ry="{r * 0.17:.1f}" '
            f'transform="rotate({turn + 90:.0f} {gx:.1f} {gy:.1f})" fill="#ffffff" opacity="0.95"/>'
            f'<circle cx="{sx:.1f}" cy="{sy:.1f}" r="{r * 0.09:.1f}" fill="#ffffff" opacity="0.8"/>')


BUBBLE_DEFS = ('<defs><radialGradient id="bub" cx="0.5" cy="0.5" r="0.5">'
               '<stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>'
               '<stop offset="0.7" stop-color="#e6f7ff" stop-opacity="0.7"/>'
               '<stop offset="0.9" stop-color="#c9ecff" stop-opacity="0.9"/>'
               '<stop offset="1" stop-color="#f2d9ff" stop-opacity="1"/></radialGradient>'
               '<radialGradient id="foam" cx="0.5" cy="0.4" r="0.6">'
               '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#e8f4ff"/>'
               '</radialGradient></defs>')


def shampoo_bubble_svg(view_w, view_h):
    """A little heap of lather with bubbles of several sizes, each glint turned its own way:
    the picture of every shampoo bubble, so one bubble is already a cluster."""
    cluster = [(30, 36, 17, -40), (15, 24, 10, -70), (45, 22, 11, -20), (13, 45, 8, -110),
               (48, 46, 9, -60), (30, 13, 7, 200), (38, 50, 6, -150)]
    sx, sy = view_w / 60, view_h / 60
    foam = (f'<ellipse cx="30" cy="40" rx="22" ry="12" fill="url(#foam)" opacity="0.85"/>')
    body = "".join(bubble(x, y, r, t) for x, y, r, t in cluster)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {view_w:.2f} {view_h:.2f}">\n'
            f'  {BUBBLE_DEFS}\n  <g transform="scale({sx:.4f} {sy:.4f})">{foam}{body}</g>\n</svg>\n')


def foam_cover(seed, box, inside, count, radius):
    """(x, y, r, turn) of bubbles of varied size and turn strewn over the points of `box`
    ((x0, y0, x1, y1)) where `inside(x, y)` holds; the same seed gives the same heap, small
    bubbles first so that big ones lie over them."""
    rng = random.Random(seed)
    x0, y0, x1, y1 = box
    out = []
    tries = 0
    while len(out) < count and tries < count * 50:
        tries += 1
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if inside(x, y):
            r = radius * rng.choice((0.4, 0.55, 0.7, 0.85, 1.0, 1.3))
            out.append((x, y, r, rng.uniform(-180, 180)))
    out.sort(key=lambda b: b[2])
    return out
