"""Sounds: the two music loops from their scores, the button and sparkle effects, and the
spoken title.

Notes are synthesised here (sines with exponential envelopes, a seeded noise for the
shaker), sox adds the room (reverb, a gentle EQ, the level) and lame encodes the mp3 at
fixed settings. Music is mixed on a circular buffer, a note that rings past the end of the
loop going on at its start, and sox works on two turns of it of which the second is kept,
so the reverb tail wraps too: the loops play on without a seam."""

import array
import math
import os
import random
import re

from . import cache, tools

RATE = 22050
MP3_ARGS = ["--quiet", "--noreplaygain", "-m", "m", "--cbr"]
MUSIC_KBPS = "80"
EFFECT_KBPS = "64"

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_frequency(name):
    """'A4' -> 440.0; sharps '#', flats 'b' ('Bb2')."""
    match = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not match:
        raise ValueError(f"bad note name '{name}'")
    letter, accidental, octave = match.groups()
    semitone = NOTE_NAMES[letter] + {"#": 1, "b": -1, "": 0}[accidental]
    midi = 12 * (int(octave) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


# Instruments: partials (ratio, level, decay time constant in s), attack, how long the note
# keeps sounding after its written length, and a release time.
INSTRUMENTS = {
    # a music-box bell: bright at the start, the high partial fading first
    "bell": dict(partials=[(1, 1.0, 0.55), (2, 0.28, 0.25), (3, 0.10, 0.12), (4.2, 0.06, 0.06)],
                 attack=0.004, ring=0.6, release=0.08),
    # a soft marimba: woody second partial, short
    "marimba": dict(partials=[(1, 1.0, 0.32), (3.93, 0.22, 0.05), (10.0, 0.04, 0.01)],
                    attack=0.003, ring=0.35, release=0.05),
    # a round bass
    "bass": dict(partials=[(1, 1.0, 0.9), (2, 0.35, 0.4), (3, 0.12, 0.2)],
                 attack=0.012, ring=0.05, release=0.07),
    # a warm pad for held chords: odd partials, slow swell, no decay
    "pad": dict(partials=[(1, 1.0, None), (2, 0.18, None), (3, 0.08, None)],
                attack=0.25, ring=0.3, release=0.35),
}


def synth_note(instrument, frequency, seconds):
    voice = INSTRUMENTS[instrument]
    total = seconds + voice["ring"]
    n = int(total * RATE)
    attack = max(1, int(voice["attack"] * RATE))
    release = max(1, int(voice["release"] * RATE))
    out = [0.0] * n
    for ratio, level, decay in voice["partials"]:
        step = 2 * math.pi * frequency * ratio / RATE
        if frequency * ratio > RATE * 0.45:
            continue  # above what the rate can carry
        damp = math.exp(-1 / (decay * RATE)) if decay else 1.0
        amplitude = level
        for i in range(n):
            out[i] += amplitude * math.sin(step * i)
            amplitude *= damp
    for i in range(min(attack, n)):
        out[i] *= i / attack
    for i in range(max(0, n - release), n):
        out[i] *= (n - i) / release
    return out


def synth_drum(kind, rng):
    """Soft percussion: a low thump, a wood tick, a shaker."""
    if kind == "kick":
        n = int(0.16 * RATE)
        out, phase = [], 0.0
        for i in range(n):
            t = i / RATE
            phase += 2 * math.pi * (48 + 90 * math.exp(-t / 0.03)) / RATE
            out.append(math.sin(phase) * math.exp(-t / 0.05))
        return out
    if kind == "tick":
        n = int(0.05 * RATE)
        return [math.sin(2 * math.pi * 1750 * i / RATE) * math.exp(-i / (0.009 * RATE))
                for i in range(n)]
    if kind == "shaker":
        n = int(0.06 * RATE)
        out, previous, last = [], 0.0, 0.0
        for i in range(n):
            noise = rng.uniform(-1, 1)
            last = 0.6 * (last + noise - previous)  # a one-pole high-pass: a hiss, not a roar
            previous = noise
            t = i / RATE
            out.append(last * min(1.0, t / 0.004) * math.exp(-t / 0.018))
        return out
    raise ValueError(f"unknown drum '{kind}'")


class Score:
    """A loop written as text: see music/README.md for the notation."""

    def __init__(self, path):
        self.path = path
        self.tempo = 120.0
        self.bar = 8
        self.voices = []    # (instrument, level, [(start eighth, length eighths, [notes])])
        self.patterns = []  # (drum, level, pattern text)
        self.reverb = "40 50 60"
        self.bars = 0
        self._read()

    def _read(self):
        voice = None
        with open(self.path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                where = f"{self.path}:{number}"
                words = line.split()
                if words[0] == "tempo":
                    self.tempo = float(words[1])
                elif words[0] == "bar":
                    self.bar = int(words[1])
                elif words[0] == "reverb":
                    self.reverb = " ".join(words[1:])
                elif words[0] == "voice":
                    voice = (words[1], float(words[2]), [], [0])
                    self.voices.append(voice)
                elif words[0] == "drum":
                    self.patterns.append((words[1], float(words[2]), "".join(words[3:])))
                elif line.startswith("|"):
                    if voice is None:
                        raise ValueError(f"{where}: notes before any 'voice' line")
                    self._read_bars(line, voice, where)
                else:
                    raise ValueError(f"{where}: cannot read '{line}'")
        self.voices = [(v[0], v[1], v[2]) for v in self.voices]

    def _read_bars(self, line, voice, where):
        events, cursor = voice[2], voice[3]
        for bar in line.strip("|").split("|"):
            used = 0
            for token in bar.split():
                name, _, length = token.partition(":")
                length = int(length or 1)
                if name != "r":
                    events.append((cursor[0] + used, length, name.split("+")))
                used += length
            if used != self.bar:
                raise ValueError(f"{where}: a bar of {used} eighths, expected {self.bar}: '{bar}'")
            cursor[0] += self.bar
        self.bars = max(self.bars, cursor[0] // self.bar)

    def eighth_seconds(self):
        return 30.0 / self.tempo


def mix_loop(score):
    """The loop as floats, one turn long; every note wraps around the end."""
    eighth = score.eighth_seconds()
    length = int(round(score.bars * score.bar * eighth * RATE))
    buffer = [0.0] * length
    notes = {}

    def add(samples, start, level):
        i = start % length
        while samples:
            take = min(len(samples), length - i)
            buffer[i:i + take] = [b + level * s for b, s in zip(buffer[i:i + take], samples[:take])]
            samples = samples[take:]
            i = 0

    for instrument, level, events in score.voices:
        for start, span, names in events:
            for name in names:
                key = (instrument, name, span)
                if key not in notes:
                    notes[key] = synth_note(instrument, note_frequency(name), span * eighth)
                add(notes[key], int(round(start * eighth * RATE)), level)
    rng = random.Random(1)  # fixed seed: the same hiss every build
    drums = {}
    for kind, level, pattern in score.patterns:
        steps = len(pattern)
        for bar in range(score.bars):
            for step, mark in enumerate(pattern):
                if mark not in "xX":
                    continue
                if kind not in drums:
                    drums[kind] = synth_drum(kind, rng)
                accent = 1.0 if mark == "X" else 0.6
                start = (bar * score.bar + step * score.bar / steps) * eighth
                add(drums[kind], int(round(start * RATE)), level * accent)
    return buffer


def _write_raw(path, samples):
    data = array.array("f", samples)
    with open(path, "wb") as f:
        f.write(data.tobytes())


RAW = ["-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32", "-c", "1"]


def encode_mp3(wav, output, kbps):
    tmp = output + ".tmp"
    tools.run(["lame", *MP3_ARGS, "-b", kbps, "--resample", str(RATE / 1000), wav, tmp])
    os.replace(tmp, output)


def make_music(score_path, work_dir, output):
    score = Score(score_path)
    loop = mix_loop(score)
    stem = os.path.join(work_dir, os.path.basename(score_path))
    raw = stem + ".raw"
    _write_raw(raw, loop + loop)  # two turns: the second carries the first one's reverb tail
    wav = stem + ".wav"
    tools.run(["sox", "-R", "-D", *RAW, raw, "-b", "16", wav,
               "highpass", "60", "treble", "-2", "reverb", *score.reverb.split(),
               "trim", f"{len(loop)}s", f"{len(loop)}s", "gain", "-n", "-2"])
    encode_mp3(wav, output, MUSIC_KBPS)


def click():
    """A soft pop: a short upward sweep with a round decay."""
    n = int(0.11 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (420 + 700 * (1 - math.exp(-t / 0.02))) / RATE
        out.append(math.sin(phase) * min(1.0, t / 0.002) * math.exp(-t / 0.022))
    return [0.0] * int(0.005 * RATE) + out


def sparkle():
    """A quick rising run of bells, glittering up."""
    out = [0.0] * int(1.0 * RATE)
    for k, name in enumerate(["C6", "E6", "G6", "C7", "E7", "G7", "C8"]):
        note = synth_note("bell", note_frequency(name), 0.18)
        start = int((0.01 + 0.045 * k) * RATE)
        level = 0.5 - 0.04 * k
        for i, s in enumerate(note[: len(out) - start]):
            out[start + i] += level * s
    return out


def beep():
    """The engine tests' sound: 0.25 s at 880 Hz with short ramps."""
    n = int(0.25 * RATE)
    ramp = int(0.01 * RATE)
    return [0.5 * math.sin(2 * math.pi * 880 * i / RATE) * min(1, i / ramp, (n - i) / ramp)
            for i in range(n)]


def make_effect(samples, work_dir, name, output, effects=()):
    stem = os.path.join(work_dir, name.replace(" ", "_"))
    _write_raw(stem + ".raw", samples)
    tools.run(["sox", "-R", "-D", *RAW, stem + ".raw", "-b", "16", stem + ".wav", *effects,
               "gain", "-n", "-3"])
    encode_mp3(stem + ".wav", output, EFFECT_KBPS)


# Every spoken line is said by festival's HTS voice (the most natural Debian has), then made a
# little younger and brighter with sox. The title is said with the stress on its middle
# syllable, vel-MO-ra: a word of our own, so the voice learns it from this entry.
VOICE = "(voice_cmu_us_slt_arctic_hts)"
TITLE_WORD = "Velmora"
TITLE_LEXICON = "(lex.add.entry '(\"velmora\" n (((v eh l) 0) ((m ao) 1) ((r ax) 0))))"
# a semitone and a half up with the formants (a younger voice), a little faster, the presence
# lifted and the mud cut, a small room around her
BRIGHTEN = ["pitch", "150", "tempo", "-s", "1.04", "highpass", "90", "equalizer", "250", "1q",
            "-2", "equalizer", "3200", "1q", "3", "reverb", "15", "50", "30"]
# what counts as silence at either end of a line, and how much of it a line keeps
SILENCE_DB = -45
LEAD_IN, TAIL = 0.05, 0.12
# A line must start and end within this much silence, stay below full scale, and last this long.
MAX_SILENCE = 0.3
LINE_SECONDS = (0.4, 6.0)


def speak_line(text, work_dir, name, output):
    """`text` said in the voice of the princess, as every spoken line of the game is."""
    stem = os.path.join(work_dir, name)
    with open(stem + ".txt", "w", encoding="utf-8") as f:
        f.write(text + "\n")
    tools.run(["text2wave", "-eval", VOICE, "-eval", TITLE_LEXICON, stem + ".txt",
               "-o", stem + ".wav"])
    # the silence festival leaves around the words cut to a breath, then the level set with
    # headroom, so no sample reaches full scale
    trim = f"{SILENCE_DB}d"
    tools.run(["sox", "-R", "-D", stem + ".wav", "-r", str(RATE), stem + "_fx.wav",
               "silence", "1", "0.01", trim, "reverse", "silence", "1", "0.01", trim, "reverse",
               *BRIGHTEN, "pad", str(LEAD_IN), str(TAIL), "gain", "-n", "-2"])
    encode_mp3(stem + "_fx.wav", output, EFFECT_KBPS)


def spoken_line_jobs(ctx, recipe_file, lines, work_dir):
    """A job for each of `lines` (file -> what she says), said by speak_line; each is made again
    when its words, `recipe_file` (the recipes that hold the lines) or this module change."""
    result = []
    for number, (name, text) in enumerate(sorted(lines.items())):
        output = os.path.join(ctx.assets_dir, name)
        key = cache.recipe_key(recipe_file, __file__, tools.__file__, text)
        stem = f"line_{number}"
        result.append(ctx.job(name, [output], key,
                              lambda text=text, stem=stem, output=output:
                              speak_line(text, work_dir, stem, output)))
    return result


def make_title_voice(work_dir, output):
    speak_line(TITLE_WORD, work_dir, "title_voice", output)


# The sound files the game names, and what makes them.
MUSIC = {"MAIN SCREEN.mp3": "main_screen.score", "LEVEL SCREEN.mp3": "level_screen.score"}
CLICK = "Other button.mp3"
SPARKLE = "sparkleshort.mp3"
TITLE = "VELMORA .mp3"  # the space before the dot is part of the name
FILES = [*MUSIC, CLICK, SPARKLE, TITLE]


def jobs(ctx):
    music_dir = os.path.join(ctx.content_dir, "music")
    work = os.path.join(ctx.work_dir, "sounds")
    os.makedirs(work, exist_ok=True)
    result = []

    def add(name, make, *inputs):
        output = os.path.join(ctx.assets_dir, name)
        key = cache.recipe_key(__file__, tools.__file__, *inputs)
        result.append(ctx.job(name, [output], key, lambda: make(output)))

    for name, score in MUSIC.items():
        path = os.path.join(music_dir, score)
        add(name, lambda out, path=path: make_music(path, work, out), path)
    add(CLICK, lambda out: make_effect(
        click(), work, "click", out, ["pad", "0", "0.08", "reverb", "10"]))
    add(SPARKLE, lambda out: make_effect(
        sparkle(), work, "sparkle", out,
        ["highpass", "300", "pad", "0", "0.4", "reverb", "50", "50", "80"]))
    add(TITLE, lambda out: make_title_voice(work, out), TITLE_WORD, TITLE_LEXICON, VOICE,
        *BRIGHTEN)
    return result
