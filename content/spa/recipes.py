"""The spa's sounds: running water, the spray and the steamer as short loops, and the short
effects of the tools (foam, cream, cucumbers, a peeled strip, a squeezed pimple, a plucked
hair, a towel rubbed over the face), the tap of a tool and the completion fanfare.

Everything is synthesised from seeded noise and sines, shaped by sox (filters, the room)
and encoded by lame at the frame's settings, like the frame's own effects."""

import math
import os
import random

from assetgen import cache, sounds, tools

RATE = sounds.RATE


def _noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def _envelope(samples, attack, release):
    n = len(samples)
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [s * min(1.0, i / a, (n - i) / r) for i, s in enumerate(samples)]


def running_water():
    """A stream from the hand shower: noise with many small random droplet clicks, 2 s, the
    ends cross-faded so the loop has no seam."""
    rng = random.Random(11)
    n = int(2.0 * RATE)
    out = [0.6 * v for v in _noise(2.0, 12)]
    for _ in range(260):
        start = rng.randrange(n)
        freq = rng.uniform(900, 2600)
        length = int(rng.uniform(0.006, 0.02) * RATE)
        for i in range(length):
            out[(start + i) % n] += 0.5 * math.sin(2 * math.pi * freq * i / RATE) * math.exp(-i / (0.004 * RATE))
    return out


def spray_mist():
    """A pump spray: two short hisses a loop (pssht, pssht), 1.2 s."""
    out = [0.0] * int(1.2 * RATE)
    noise = _noise(1.2, 21)
    for start in (0.02, 0.62):
        s = int(start * RATE)
        length = int(0.32 * RATE)
        for i in range(length):
            t = i / RATE
            out[s + i] = noise[s + i] * min(1.0, t / 0.01) * math.exp(-t / 0.14)
    return out


def steam_machine():
    """A steamer: a steady soft hiss over a low hum, 2 s."""
    n = int(2.0 * RATE)
    noise = _noise(2.0, 31)
    return [0.5 * noise[i] + 0.25 * math.sin(2 * math.pi * 100 * i / RATE)
            + 0.1 * math.sin(2 * math.pi * 200 * i / RATE) for i in range(n)]


def foam():
    """Bubbles: a handful of quick rising blips."""
    rng = random.Random(41)
    out = [0.0] * int(0.55 * RATE)
    for k in range(9):
        start = int(rng.uniform(0.0, 0.42) * RATE)
        f0 = rng.uniform(500, 900)
        for i in range(int(0.06 * RATE)):
            t = i / RATE
            f = f0 * (1 + 6 * t)
            out[start + i] += 0.5 * math.sin(2 * math.pi * f * t) * math.exp(-t / 0.02)
    return out


def cream():
    """A soft wet smear: a swell of low noise."""
    return _envelope(_noise(0.5, 51), 0.15, 0.25)


def tap():
    """A light wooden tap."""
    n = int(0.08 * RATE)
    return [math.sin(2 * math.pi * 1300 * i / RATE) * math.exp(-i / (0.012 * RATE))
            + 0.4 * math.sin(2 * math.pi * 2900 * i / RATE) * math.exp(-i / (0.005 * RATE))
            for i in range(n)]


def crunch():
    """A crisp cucumber slice lifted from the plate: a bright crackle."""
    rng = random.Random(61)
    out = [0.0] * int(0.18 * RATE)
    noise = _noise(0.18, 62)
    for k in range(6):
        start = int(rng.uniform(0.0, 0.12) * RATE)
        for i in range(int(0.02 * RATE)):
            out[start + i] += noise[start + i] * math.exp(-i / (0.004 * RATE))
    return out


def pat():
    """A slice laid on the eye: a soft, damp pat."""
    n = int(0.15 * RATE)
    noise = _noise(0.15, 71)
    return [(0.7 * noise[i] + math.sin(2 * math.pi * 180 * i / RATE)) * math.exp(-i / (0.025 * RATE))
            for i in range(n)]


def peel():
    """A strip peeled off: a tearing crackle that speeds up."""
    rng = random.Random(81)
    out = [0.0] * int(0.45 * RATE)
    noise = _noise(0.45, 82)
    t = 0.0
    gap = 0.03
    while t < 0.4:
        start = int(t * RATE)
        for i in range(int(0.008 * RATE)):
            out[start + i] += noise[start + i] * math.exp(-i / (0.002 * RATE))
        t += gap * rng.uniform(0.6, 1.2)
        gap = max(0.006, gap * 0.9)
    return out


def squeeze():
    """A pimple squeezed: a small wet pop."""
    n = int(0.14 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (900 * math.exp(-t / 0.03) + 200) / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.03))
    return out


def pluck():
    """A hair plucked: a tiny high snap."""
    n = int(0.07 * RATE)
    noise = _noise(0.07, 91)
    return [(0.6 * noise[i] + math.sin(2 * math.pi * 3400 * i / RATE)) * math.exp(-i / (0.006 * RATE))
            for i in range(n)]


def towel():
    """A soft brush rubbed over the skin: a gentle rise and fall of airy noise."""
    return _envelope(_noise(0.4, 101), 0.12, 0.22)


def fanfare():
    """Every sub-task done: a bright arpeggio and a held chord of bells."""
    out = [0.0] * int(1.6 * RATE)
    notes = [("C5", 0.0), ("E5", 0.1), ("G5", 0.2), ("C6", 0.3)]
    for name, start in notes + [("E6", 0.45), ("G6", 0.45), ("C7", 0.45)]:
        note = sounds.synth_note("bell", sounds.note_frequency(name), 0.6)
        s = int(start * RATE)
        for i, v in enumerate(note[: len(out) - s]):
            out[s + i] += 0.3 * v
    return out


# name -> (samples, sox effects)
EFFECTS = {
    "SV_shower.mp3": (running_water, ["lowpass", "3500", "highpass", "250", "reverb", "20"]),
    "SV_spray.mp3": (spray_mist, ["highpass", "2500", "lowpass", "9000"]),
    "SV_steam_machine.mp3": (steam_machine, ["lowpass", "2500"]),
    "SV_bluemask.mp3": (foam, ["reverb", "20"]),
    "SV_green_mask.mp3": (cream, ["lowpass", "900", "highpass", "120"]),
    "SV_tap_button.mp3": (tap, ["pad", "0", "0.03"]),
    "SV_cucumber_pick_out.mp3": (crunch, ["highpass", "1500"]),
    "SV_cucumber_put.mp3": (pat, ["lowpass", "1800"]),
    "SV_dark_circle_remove.mp3": (peel, ["highpass", "600", "lowpass", "6000"]),
    "SV_pimple_remove.mp3": (squeeze, ["reverb", "10"]),
    "SV_plucker.mp3": (pluck, ["highpass", "1800"]),
    "SV_towel_drag.mp3": (towel, ["lowpass", "2200", "highpass", "300"]),
    "PARTICLE 1.mp3": (fanfare, ["highpass", "200", "reverb", "50", "50", "80"]),
}


def jobs(ctx):
    work = os.path.join(ctx.work_dir, "spa_sounds")
    os.makedirs(work, exist_ok=True)
    result = []
    for name, (make_samples, effects) in EFFECTS.items():
        output = os.path.join(ctx.assets_dir, name)
        key = cache.recipe_key(__file__, sounds.__file__, tools.__file__, name, *effects)

        def make(make_samples=make_samples, effects=effects, name=name, output=output):
            sounds.make_effect(make_samples(), work, "spa_" + name, output, effects)

        result.append(ctx.job(name, [output], key, make))
    return result
