"""The colours of the game's look, shared by the templates (the hand-written SVG files use
the same values)."""

import math

# light, mid, dark stops of a button's body
BUTTON_COLOURS = {
    "pink": ("#ffd6ea", "#ff8cc0", "#d94c8c"),
    "lilac": ("#efe2ff", "#b48cf0", "#7e52c8"),
    "teal": ("#d2faf3", "#4fd1c1", "#1c978c"),
    "gold": ("#fff3c4", "#ffc94a", "#dc8e22"),
    "coral": ("#ffe0d6", "#ff9a86", "#dc5b4a"),
    "green": ("#e6fbd2", "#7ed85a", "#3f9e2e"),
    "grey": ("#f1eef5", "#bdb5c9", "#857c94"),
}

SHADOW = "#5b2d6e"  # soft plum shadows under buttons and cards
NO = "#ff4f86"      # the slash over a switched-off sound


def star_path(cx, cy, r, points=4, inner=0.38):
    """A twinkle star: `points` spikes of radius r around (cx, cy)."""
    coords = []
    for i in range(points * 2):
        angle = math.pi * i / points - math.pi / 2
        radius = r if i % 2 == 0 else r * inner
        coords.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in coords) + " Z"
