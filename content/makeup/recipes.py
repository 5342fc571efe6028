"""The make-up table's sounds: the princess's seven lines, one per category, spoken by
festival in the voice of the title, and the soft tap of the panels' buttons.

The lines are numbered from 0 by make-up category; the wardrobe speaks the same files,
numbered from 1 by its own categories (file 1 for its hair, 2 for its necklace, ... 5 for its
footwear), so every line is a praise that fits any choice in either room."""

import math
import os

from assetgen import cache, sounds, tools

# file -> what she says
LINES = {
    "MV_MainPanel_Sound0.mp3": "Wow, I look so pretty!",
    "MV_MainPanel_Sound1.mp3": "Oh, I love it!",
    "MV_MainPanel_Sound2.mp3": "So beautiful!",
    "MV_MainPanel_Sound3.mp3": "That looks lovely!",
    "MV_MainPanel_Sound4.mp3": "Perfect, thank you!",
    "MV_MainPanel_Sound5.mp3": "I feel like a real princess!",
    "MV_MainPanel_Sound6.mp3": "Amazing!",
}

TAP = "MV_Tap_Button.mp3"


def tap():
    """A light glassy tick: two short bell partials, the second a fifth above."""
    rate = sounds.RATE
    n = int(0.14 * rate)
    out = []
    for i in range(n):
        t = i / rate
        env = min(1.0, t / 0.002) * math.exp(-t / 0.03)
        out.append(env * (0.6 * math.sin(2 * math.pi * 1568 * t) + 0.3 * math.sin(2 * math.pi * 2349 * t)))
    return [0.0] * int(0.004 * rate) + out


def jobs(ctx):
    work = os.path.join(ctx.work_dir, "makeup_sounds")
    os.makedirs(work, exist_ok=True)
    result = sounds.spoken_line_jobs(ctx, __file__, LINES, work)
    output = os.path.join(ctx.assets_dir, TAP)
    key = cache.recipe_key(__file__, sounds.__file__, tools.__file__)
    result.append(ctx.job(TAP, [output], key, lambda: sounds.make_effect(
        tap(), work, "tap", output, ["pad", "0", "0.05", "reverb", "15"])))
    return result
