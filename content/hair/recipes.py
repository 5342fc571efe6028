"""The hair salon's sounds: the twelve tool loops that play while a finger drags a tool over
the hair, and the tap of the panel.

Each loop is synthesised on a circular buffer (every steady tone has a whole number of
cycles in the loop, noise and random events are laid on the circle) and filtered by sox
over two turns of which the second is kept, so the filters' tails wrap too and the loop
plays on without a seam. Seeded random numbers: the same bytes every build."""

import math
import os
import random

from assetgen import cache, sounds, tools

RATE = sounds.RATE
TAU = 2 * math.pi


def _blank(seconds):
    return [0.0] * int(round(seconds * RATE))


def _add_tone(buf, freq, level, partials=((1, 1.0),), wobble=None):
    """A steady tone; `freq` is rounded so that it has whole cycles in the loop."""
    n = len(buf)
    cycles = max(1, round(freq * n / RATE))
    for ratio, amp in partials:
        step = TAU * cycles * ratio / n
        for i in range(n):
            w = 1.0 if wobble is None else wobble(i / RATE)
            buf[i] += level * amp * w * math.sin(step * i)


def _add_noise(buf, level, rng, envelope=None):
    for i in range(len(buf)):
        e = 1.0 if envelope is None else envelope(i / RATE)
        buf[i] += level * e * rng.uniform(-1, 1)


def _add_event(buf, start, samples, level=1.0):
    """Lays a short sound on the circle (what runs past the end goes on at the start)."""
    n = len(buf)
    for k, s in enumerate(samples):
        buf[(start + k) % n] += level * s


def _burst(seconds, decay, rng, freq=None):
    """A click: noise (or a ringing sine) under an exponential decay."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        src = math.sin(TAU * freq * t) if freq else rng.uniform(-1, 1)
        out.append(src * math.exp(-t / decay))
    return out


def _periodic(period):
    """A loop-safe stroke envelope: 0 to 1 and back `1 / period` times a second."""
    return lambda t: math.sin(math.pi * (t / period % 1.0)) ** 2


def blower(rng):
    """Hair dryer: a motor's hum with a fan whine under a steady rush of air."""
    buf = _blank(2.0)
    _add_tone(buf, 150, 0.18, [(1, 1.0), (2, 0.6), (3, 0.35), (4, 0.2), (6, 0.1)],
              wobble=lambda t: 0.92 + 0.08 * math.sin(TAU * 2 * t))
    _add_tone(buf, 1800, 0.03)
    _add_noise(buf, 0.55, rng)
    return buf, ["highpass", "180", "lowpass", "3200", "equalizer", "900", "1q", "4"]


def trimmer(rng):
    """Electric trimmer: a sawtooth buzz with its blades' rasp."""
    buf = _blank(1.0)
    _add_tone(buf, 120, 0.3, [(k, 1.0 / k) for k in range(1, 14)])
    _add_noise(buf, 0.25, rng, envelope=lambda t: 0.5 + 0.5 * math.sin(TAU * 120 * t))
    return buf, ["highpass", "250", "lowpass", "5000"]


def razor(rng):
    """Electric shaver: a higher, square buzz, a little rougher than the trimmer."""
    buf = _blank(1.0)
    _add_tone(buf, 210, 0.3, [(k, 1.0 / k) for k in range(1, 16, 2)],
              wobble=lambda t: 0.85 + 0.15 * math.sin(TAU * 7 * t))
    _add_noise(buf, 0.3, rng, envelope=lambda t: 0.4 + 0.6 * abs(math.sin(TAU * 105 * t)))
    return buf, ["highpass", "300", "lowpass", "6500"]


def design_machine(rng):
    """Curling and soft-curl irons: a small motor whirring, its gears turning."""
    buf = _blank(2.0)
    _add_tone(buf, 95, 0.22, [(1, 1.0), (2, 0.5), (3, 0.3), (5, 0.1)],
              wobble=lambda t: 0.75 + 0.25 * math.sin(TAU * 6 * t))
    _add_tone(buf, 900, 0.06, wobble=lambda t: 0.6 + 0.4 * math.sin(TAU * 3 * t))
    _add_noise(buf, 0.12, rng)
    return buf, ["highpass", "70", "lowpass", "4000"]


def straightener(rng):
    """Flat iron: the hiss of steam with the sizzle of hot plates."""
    buf = _blank(2.0)
    _add_noise(buf, 0.35, rng, envelope=lambda t: 0.7 + 0.3 * math.sin(TAU * 0.5 * t) ** 2)
    for _ in range(70):
        _add_event(buf, rng.randrange(len(buf)), _burst(0.004, 0.001, rng), rng.uniform(0.3, 0.9))
    return buf, ["highpass", "2200", "lowpass", "9000"]


def shower(rng):
    """Shower: a spray of water with drops pattering."""
    buf = _blank(2.0)
    _add_noise(buf, 0.5, rng, envelope=lambda t: 0.85 + 0.15 * math.sin(TAU * 1.5 * t))
    for _ in range(160):
        _add_event(buf, rng.randrange(len(buf)),
                   _burst(0.012, 0.003, rng, freq=rng.uniform(1400, 3200)), rng.uniform(0.1, 0.35))
    return buf, ["highpass", "700", "lowpass", "8000"]


def spray(rng):
    """Hair spray: psst ... psst."""
    buf = _blank(1.0)

    def puff(t):
        if t >= 0.55:
            return 0.0
        return min(1.0, t / 0.03) * min(1.0, (0.55 - t) / 0.12)

    _add_noise(buf, 0.8, rng, envelope=puff)
    return buf, ["highpass", "2800", "lowpass", "11000", "equalizer", "6000", "1q", "5"]


def shampoo_rub(rng):
    """Shampoo: a soft, wet rubbing with little bubbles popping."""
    buf = _blank(1.2)
    _add_noise(buf, 0.6, rng, envelope=_periodic(0.4))
    for _ in range(18):
        start = rng.randrange(len(buf))
        f0, f1 = rng.uniform(500, 800), rng.uniform(1300, 2000)
        pop, phase = [], 0.0
        for i in range(int(0.035 * RATE)):
            t = i / RATE
            phase += TAU * (f0 + (f1 - f0) * t / 0.035) / RATE
            pop.append(math.sin(phase) * math.exp(-t / 0.01))
        _add_event(buf, start, pop, rng.uniform(0.2, 0.45))
    return buf, ["highpass", "150", "lowpass", "2500"]


def towel(rng):
    """Towel: cloth rubbed back and forth over the hair."""
    buf = _blank(1.2)
    _add_noise(buf, 0.8, rng, envelope=lambda t: 0.15 + 0.85 * _periodic(0.3)(t))
    return buf, ["highpass", "350", "lowpass", "3000"]


def comb(rng):
    """Comb: its teeth ticking through the hair, two strokes a second."""
    buf = _blank(1.0)
    for stroke in (0.05, 0.55):
        for k in range(24):
            start = int((stroke + k * 0.014) * RATE)
            tick = _burst(0.006, 0.0012, rng, freq=2600 + 40 * k)
            _add_event(buf, start, tick, 0.5 * math.sin(math.pi * (k + 0.5) / 24))
    _add_noise(buf, 0.06, rng, envelope=_periodic(0.5))
    return buf, ["highpass", "600", "lowpass", "7000"]


def scissor_cut(rng):
    """Scissors: snip, snip: two blades closing with a metallic ring."""
    buf = _blank(0.8)
    for at in (0.08, 0.48):
        start = int(at * RATE)
        ring = [0.0] * int(0.06 * RATE)
        for freq, amp in ((2900, 1.0), (4150, 0.6), (6300, 0.35)):
            for i in range(len(ring)):
                t = i / RATE
                ring[i] += amp * math.sin(TAU * freq * t) * math.exp(-t / 0.012)
        _add_event(buf, start, ring, 0.35)
        _add_event(buf, start, _burst(0.02, 0.004, rng), 0.6)
        _add_event(buf, start - int(0.09 * RATE), _burst(0.01, 0.002, rng), 0.15)
    return buf, ["highpass", "900"]


def restoration(rng):
    """Hair oil: a magic shimmer of little bells, over and over."""
    buf = _blank(2.0)
    notes = ["C6", "E6", "G6", "A6", "C7", "D7", "E7", "G7"]
    for k in range(16):
        name = notes[rng.randrange(len(notes))]
        _add_event(buf, int(k * 0.125 * RATE),
                   sounds.synth_note("bell", sounds.note_frequency(name), 0.1), 0.22)
    _add_tone(buf, 1047, 0.03, wobble=lambda t: 0.5 + 0.5 * math.sin(TAU * 0.5 * t))
    return buf, ["highpass", "400", "reverb", "40", "50", "60"]


def tap():
    """The panel's tap: a round, bubbly blip."""
    n = int(0.12 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (520 + 900 * (1 - math.exp(-t / 0.03))) / RATE
        out.append(math.sin(phase) * min(1.0, t / 0.002) * math.exp(-t / 0.03))
    return [0.0] * int(0.004 * RATE) + out


# The loops the tool table names, and what makes each.
LOOPS = {
    "HV_shampoo rub.mp3": shampoo_rub,
    "HV_towel.mp3": towel,
    "HV_shower.mp3": shower,
    "HV_comb.mp3": comb,
    "HV_blower.mp3": blower,
    "HV_scissor cut.mp3": scissor_cut,
    "HV_hair trimmer.mp3": trimmer,
    "HV_hair restoration.mp3": restoration,
    "HV_hair straightener.mp3": straightener,
    "HV_hair design machine sound.mp3": design_machine,
    "HV_spray.mp3": spray,
    "HV_razer.mp3": razor,
}
TAP = "HV_tap button.mp3"


def make_loop(make, work_dir, name, output):
    rng = random.Random(name)  # one seed per sound: adding a sound changes no other
    loop, effects = make(rng)
    stem = os.path.join(work_dir, name.replace(" ", "_"))
    raw, wav = stem + ".raw", stem + ".wav"
    sounds._write_raw(raw, loop + loop)
    n = len(loop)
    tools.run(["sox", "-R", "-D", *sounds.RAW, raw, "-b", "16", wav, *effects,
               "trim", f"{n}s", f"{n}s", "gain", "-n", "-3"])
    sounds.encode_mp3(wav, output, sounds.EFFECT_KBPS)


def jobs(ctx):
    work = os.path.join(ctx.work_dir, "hair_sounds")
    os.makedirs(work, exist_ok=True)
    result = []
    key_files = (__file__, sounds.__file__, tools.__file__)
    for name, make in LOOPS.items():
        output = os.path.join(ctx.assets_dir, name)
        result.append(ctx.job(name, [output], cache.recipe_key(*key_files, name),
                              lambda make=make, name=name, output=output:
                              make_loop(make, work, name, output)))
    output = os.path.join(ctx.assets_dir, TAP)
    result.append(ctx.job(TAP, [output], cache.recipe_key(*key_files, TAP),
                          lambda: sounds.make_effect(tap(), work, "tap", output,
                                                     ["pad", "0", "0.05", "reverb", "10"])))
    return result
