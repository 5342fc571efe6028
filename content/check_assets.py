#!/usr/bin/env python3
"""Checks a built assets folder and the engine's fixtures against what the game needs:

- every picture of the picture tables exists with exactly its table size, as a file of its
  own or as a region of an atlas page (the region inside its page, the page a PNG of the size
  the frame list gives), and every SVG source is drawn in the size the picture has on screen
  (its viewBox matches size x "shown at");
- every sound exists, is a non-empty mp3 without tags (no dates), mono, at the rate we use;
  every spoken line stays below full scale, has at most 0.3 s of silence at either end and
  lasts 0.4 to 6 s;
- every property list parses; the particle files have their keys and a finite duration and
  name a texture that exists; the string table has at least 14 columns in every row;
- the skeleton's slots, bones, skin and animations agree with its atlas; every region lies
  inside the page picture; every looping timeline ends where it starts;
- the fixtures hold exactly the contents their documentation promises.

Run by CTest as "content_assets"; by hand: check_assets.py --assets DIR --fixtures DIR.
Prints every problem, then "N passed, N failed"; exits non-zero when any check failed."""

import argparse
import glob
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ET
import zlib

sys.dont_write_bytecode = True
CONTENT_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, CONTENT_DIR)

from assetgen import atlases, fixtures, modules, pictures, png, sounds  # noqa: E402

PARTICLE_KEYS = [
    "maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed",
    "speedVariance", "particleLifespan", "particleLifespanVariance", "gravityx", "gravityy",
    "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
    "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
    "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen",
    "finishColorVarianceBlue", "finishColorVarianceAlpha", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "radialAcceleration",
    "tangentialAcceleration", "blendFuncSource", "blendFuncDestination", "textureFileName"]
LANGUAGE_COLUMNS = 14


class Checker:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAILED: {what}")
        return condition


# --- property lists -------------------------------------------------------------------

def plist_value(element):
    tag = element.tag
    if tag == "dict":
        children = list(element)
        if len(children) % 2:
            raise ValueError("a dict with a key and no value")
        return {k.text or "": plist_value(v) for k, v in zip(children[::2], children[1::2])}
    if tag == "array":
        return [plist_value(child) for child in element]
    if tag in ("true", "false"):
        return tag == "true"
    if tag == "integer":
        return int(element.text)
    if tag == "real":
        return float(element.text)
    if tag == "string":
        return element.text or ""
    raise ValueError(f"unknown element <{tag}>")


def read_plist(path):
    root = ET.parse(path).getroot()
    if root.tag != "plist" or len(root) != 1:
        raise ValueError("not a plist with one top-level value")
    return plist_value(root[0])


def check_particles(c, path, folder):
    name = os.path.basename(path)
    try:
        data = read_plist(path)
    except (ET.ParseError, ValueError, OSError) as error:
        c.check(False, f"{name} parses ({error})")
        return
    missing = [k for k in PARTICLE_KEYS if k not in data]
    c.check(not missing, f"{name} has every particle key (missing {missing})")
    c.check(0 < data.get("duration", -1) <= 2, f"{name} has a short finite duration")
    c.check(isinstance(data.get("maxParticles"), int) and data.get("maxParticles", 0) > 0,
            f"{name}: maxParticles is a positive integer")
    for key in ("blendFuncSource", "blendFuncDestination", "emitterType"):
        c.check(isinstance(data.get(key), int), f"{name}: {key} is an integer")
    texture = data.get("textureFileName", "")
    c.check(os.path.isfile(os.path.join(folder, texture))
            or texture in atlases.read_frame_list(folder),
            f"{name}: texture '{texture}' exists (as a file or in an atlas page)")


def check_plists(c, assets):
    check_particles(c, os.path.join(assets, "OnLevelComplete.plist"), assets)
    try:
        table = read_plist(os.path.join(assets, "MultiLanguage.plist"))
    except (ET.ParseError, ValueError, OSError) as error:
        c.check(False, f"MultiLanguage.plist parses ({error})")
        return
    for key in ("Play", "Next", "Share"):
        c.check(key in table, f"MultiLanguage.plist has '{key}'")
    for key, row in table.items():
        c.check(isinstance(row, list) and len(row) >= LANGUAGE_COLUMNS
                and all(isinstance(s, str) and s for s in row),
                f"MultiLanguage.plist '{key}' has {LANGUAGE_COLUMNS} non-empty strings")


# --- pictures -------------------------------------------------------------------------

def svg_view_box(path):
    with open(path, encoding="utf-8") as f:
        match = re.search(r'<svg\b[^>]*viewBox="([^"]+)"', f.read())
    return [float(v) for v in match.group(1).replace(",", " ").split()] if match else None


def check_pages(c, assets, regions):
    for page, size in sorted({(page, size) for page, size, _ in regions.values()}):
        try:
            actual = png.read_size(os.path.join(assets, page))
        except (OSError, ValueError) as error:
            c.check(False, f"atlas page {page} is a PNG ({error})")
            continue
        c.check(tuple(actual) == tuple(size),
                f"atlas page {page} is {size[0]} x {size[1]} (is {actual[0]} x {actual[1]})")


def check_pictures(c, assets):
    try:
        regions = atlases.read_frame_list(assets)
    except (OSError, ValueError, KeyError, TypeError) as error:
        c.check(False, f"{atlases.FRAME_LIST} reads ({error})")
        regions = {}
    check_pages(c, assets, regions)
    for picture in pictures.read_table(CONTENT_DIR):
        if picture.name in regions:
            page, (page_w, page_h), (x, y, w, h) = regions[picture.name]
            c.check((w, h) == (picture.width, picture.height),
                    f"{picture.name} is {picture.width} x {picture.height} in {page} "
                    f"(is {w} x {h})")
            c.check(x >= atlases.PADDING and y >= atlases.PADDING
                    and x + w + atlases.PADDING <= page_w and y + h + atlases.PADDING <= page_h,
                    f"{picture.name}'s region and its padding lie inside {page}")
        else:
            path = os.path.join(assets, picture.name)
            try:
                size = png.read_size(path)
            except (OSError, ValueError) as error:
                c.check(False, f"{picture.name} is a PNG ({error})")
                continue
            c.check(size == (picture.width, picture.height),
                    f"{picture.name} is {picture.width} x {picture.height} "
                    f"(is {size[0]} x {size[1]})")
        if picture.source.endswith(".svg"):
            box = svg_view_box(os.path.join(picture.folder, picture.source))
            view_w, view_h = picture.view_size()
            c.check(box is not None and abs(box[2] - view_w) <= 0.02 * view_w + 1
                    and abs(box[3] - view_h) <= 0.02 * view_h + 1,
                    f"{picture.source}: viewBox {box and box[2:]} is the on-screen size "
                    f"{view_w:.0f} x {view_h:.0f} of {picture.name}")


# --- sounds ---------------------------------------------------------------------------

MPEG_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def check_mp3(c, path, rate):
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        c.check(False, f"{name} exists")
        return
    c.check(len(data) > 1000, f"{name} is not empty ({len(data)} bytes)")
    c.check(not data.startswith(b"ID3") and data[-128:-125] != b"TAG", f"{name} carries no tags")
    if len(data) < 4 or data[0] != 0xFF or (data[1] & 0xE0) != 0xE0:
        c.check(False, f"{name} starts with an MPEG frame")
        return
    version = (data[1] >> 3) & 3
    rate_index = (data[2] >> 2) & 3
    mono = (data[3] >> 6) == 3
    actual = MPEG_RATES.get(version, [0, 0, 0, 0])[rate_index] if rate_index < 3 else 0
    c.check(actual == rate and mono, f"{name} is mono at {rate} Hz (is {actual} Hz, mono {mono})")


def check_sounds(c, assets):
    # the frame's own sounds must exist; every other mp3 (an activity's) must be well made
    made = sorted(f for f in os.listdir(assets) if f.endswith(".mp3"))
    for name in sorted(set(sounds.FILES) | set(made)):
        check_mp3(c, os.path.join(assets, name), sounds.RATE)


def spoken_lines():
    """The file names of every spoken line: the title and each activity's LINES."""
    names = [sounds.TITLE]
    for path in sorted(glob.glob(os.path.join(CONTENT_DIR, "*", "recipes.py"))):
        module = modules.load_file("recipes_" + os.path.basename(os.path.dirname(path)), path)
        names += sorted(getattr(module, "LINES", {}))
    return names


def check_spoken(c, assets):
    """Each line, decoded: below full scale, no more than MAX_SILENCE of silence at either end,
    and a length a child listens to."""
    quiet = 10 ** (sounds.SILENCE_DB / 20)
    with tempfile.TemporaryDirectory() as tmp:
        for name in spoken_lines():
            path = os.path.join(assets, name)
            if not os.path.exists(path):
                c.check(False, f"{name} exists")
                continue
            wav = os.path.join(tmp, "line.wav")
            proc = subprocess.run(["lame", "--decode", "--silent", path, wav],
                                  capture_output=True)
            if proc.returncode != 0:
                c.check(False, f"{name} decodes ({proc.stderr.decode('utf-8', 'replace')})")
                continue
            with wave.open(wav, "rb") as w:
                rate, frames = w.getframerate(), w.readframes(w.getnframes())
                width, channels = w.getsampwidth(), w.getnchannels()
            values = [abs(v) / 32768 for v in
                      struct.unpack(f"<{len(frames) // 2}h", frames)][::channels]
            if width != 2 or not values:
                c.check(False, f"{name} decodes to 16-bit samples")
                continue
            peak = max(values)
            loud = [i for i, v in enumerate(values) if v > quiet]
            seconds = len(values) / rate
            lead = loud[0] / rate if loud else seconds
            tail = (len(values) - 1 - loud[-1]) / rate if loud else seconds
            low, high = sounds.LINE_SECONDS
            c.check(peak < 0.995, f"{name} does not clip (peak {peak:.3f})")
            c.check(lead <= sounds.MAX_SILENCE and tail <= sounds.MAX_SILENCE,
                    f"{name} starts and ends within {sounds.MAX_SILENCE} s of silence "
                    f"({lead:.2f} s, {tail:.2f} s)")
            c.check(low <= seconds <= high, f"{name} lasts {low} to {high} s ({seconds:.2f} s)")


# --- skeleton -------------------------------------------------------------------------

def read_atlas(path):
    """(page name, (w, h), {region: (x, y, w, h)}) from an atlas file."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines[0] != "":
        raise ValueError("an atlas starts with a blank line")
    page = lines[1]
    header = {}
    i = 2
    while i < len(lines) and ":" in lines[i] and not lines[i].startswith(" "):
        key, value = lines[i].split(":", 1)
        header[key] = value.strip()
        i += 1
    regions = {}
    while i < len(lines) and lines[i]:
        name = lines[i]
        fields = {}
        i += 1
        while i < len(lines) and lines[i].startswith("  "):
            key, value = lines[i].strip().split(":", 1)
            fields[key] = [int(v) for v in value.split(",")] if key != "rotate" else value.strip()
            i += 1
        regions[name] = (*fields["xy"], *fields["size"])
    w, h = (int(v) for v in header["size"].split(","))
    return page, (w, h), regions


def check_skeleton(c, folder, json_name, atlas_name, animation):
    try:
        with open(os.path.join(folder, json_name), encoding="utf-8") as f:
            skeleton = json.load(f)
        page, page_size, regions = read_atlas(os.path.join(folder, atlas_name))
    except (OSError, ValueError, KeyError) as error:
        c.check(False, f"{json_name} and {atlas_name} read ({error})")
        return
    try:
        c.check(png.read_size(os.path.join(folder, page)) == page_size,
                f"{atlas_name}: page {page} has the atlas size {page_size}")
    except (OSError, ValueError) as error:
        c.check(False, f"{atlas_name}: page {page} is a PNG ({error})")
    c.check(skeleton.get("skeleton", {}).get("spine") == "3.8", f"{json_name} says spine 3.8")
    bones = [b["name"] for b in skeleton["bones"]]
    for index, bone in enumerate(skeleton["bones"]):
        if "parent" in bone:
            c.check(bone["parent"] in bones[:index], f"{json_name}: {bone['name']}'s parent comes first")
    skin = skeleton.get("skins", {}).get("default", {})
    for slot in skeleton["slots"]:
        name, attachment = slot["name"], slot.get("attachment")
        c.check(slot["bone"] in bones, f"{json_name}: slot {name} is on a bone")
        quad = skin.get(name, {}).get(attachment)
        if not c.check(quad is not None, f"{json_name}: slot {name} has its attachment in the skin"):
            continue
        region = regions.get(attachment)
        if not c.check(region is not None, f"{atlas_name} has a region for {attachment}"):
            continue
        x, y, w, h = region
        c.check(0 <= x and 0 <= y and x + w <= page_size[0] and y + h <= page_size[1],
                f"{atlas_name}: region {attachment} lies inside the page")
        c.check((quad["width"], quad["height"]) == (w, h),
                f"{json_name}: {attachment} has its region's size")
    timelines = skeleton.get("animations", {}).get(animation, {}).get("bones")
    if not c.check(bool(timelines), f"{json_name} has the animation {animation}"):
        return
    for bone, kinds in timelines.items():
        c.check(bone in bones, f"{json_name}: {animation} animates the bone {bone}")
        for kind, keys in kinds.items():
            times = [k["time"] for k in keys]
            c.check(times == sorted(times), f"{json_name}: {bone} {kind} keys in time order")
            if animation == "Idle":
                first = {k: v for k, v in keys[0].items() if k != "time"}
                last = {k: v for k, v in keys[-1].items() if k != "time"}
                c.check(first == last, f"{json_name}: {bone} {kind} loops without a jump")


# --- fixtures -------------------------------------------------------------------------

def decode_png_rgba(path):
    """Pixels of an 8-bit RGBA, non-interlaced PNG, as rows of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("not an 8-bit RGBA non-interlaced PNG")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            cc = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - cc
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - cc)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else cc)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return rows


def check_fixtures(c, folder):
    try:
        rows = decode_png_rgba(os.path.join(folder, "fixture_64x32.png"))
        c.check(all(rows[y][x] == fixtures.png_pixel(x, y) for y in range(32) for x in range(64)),
                "fixture_64x32.png holds its documented pixels")
        c.check(rows[0][0] == (255, 0, 0, 255) and rows[20][20] == (0, 255, 0, 187)
                and rows[31][63] == (255, 255, 255, 0), "fixture_64x32.png's sample pixels")
    except (OSError, ValueError, IndexError, TypeError) as error:
        c.check(False, f"fixture_64x32.png decodes ({error})")
    with open(os.path.join(folder, "fixture_64x32.jpg"), "rb") as f:
        jpeg = f.read()
    c.check(jpeg[:3] == b"\xff\xd8\xff" and jpeg[-2:] == b"\xff\xd9", "fixture_64x32.jpg is a JPEG")
    types = read_plist(os.path.join(folder, "fixture_types.plist"))
    c.check(types == fixtures.TYPES, "fixture_types.plist reads back as written")
    check_particles(c, os.path.join(folder, "fixture_particles.plist"), folder)
    try:
        read_plist(os.path.join(folder, "fixture_malformed.plist"))
        c.check(False, "fixture_malformed.plist is malformed")
    except ET.ParseError:
        c.check(True, "fixture_malformed.plist is malformed")
    check_skeleton(c, folder, "fixture_skeleton.json", "fixture_skeleton.atlas", "Move")
    check_mp3(c, os.path.join(folder, "fixture.mp3"), sounds.RATE)


def main():
    parser = argparse.ArgumentParser(description="Checks the built assets and fixtures.")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()
    c = Checker()
    check_pictures(c, args.assets)
    check_sounds(c, args.assets)
    check_spoken(c, args.assets)
    check_plists(c, args.assets)
    check_skeleton(c, args.assets, "character.json", "character.atlas", "Idle")
    try:
        check_fixtures(c, args.fixtures)
    except (OSError, ValueError, ET.ParseError) as error:
        c.check(False, f"the fixtures read ({error})")
    print(f"{c.passed} passed, {c.failed} failed")
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
