"""The engine's test fixtures: small files with exactly known contents.

fixture_64x32.png, 64 x 32 RGBA, rows counted from the top:
  colour by column band: x 0-15 red (255,0,0), 16-31 green (0,255,0), 32-47 blue (0,0,255),
  48-63 white (255,255,255);
  alpha by row: rows 0-15 opaque (255); row y in 16-31 has alpha 255 - 17 * (y - 16), so
  row 16 is 255, row 17 is 238, ... and row 31 is 0 (fully transparent).
  So (0,0) is (255,0,0,255), (20,20) is (0,255,0,187), (63,31) is (255,255,255,0).
fixture_64x32.jpg: the same four colour bands, opaque, encoded by cjpeg at quality 95 with
  no chroma subsampling (pixels away from a band edge are within a few levels of the PNG's).
fixture_types.plist: every plist type: see TYPES below.
fixture_particles.plist: a finite emitter with no variance, textured with fixture_64x32.png:
  maxParticles 10, duration 0.5 s, particleLifespan 0.5 s, so at the usual emission rate of
  maxParticles / particleLifespan (20 a second) it emits 10 particles and the last one dies
  about 1.0 s after the start; they fly straight up (angle 90) at 100 points a second.
fixture_malformed.plist: a plist cut off in the middle of an element.
fixture_skeleton.json / .atlas / .png: bones "root" and "child" (child of root, at (0, 0)),
  one slot "square" on "child" showing the 32 x 32 region "square", centred on the bone;
  the animation "Move" translates "child" from x 0 to x 100 in 1 s. The page is 64 x 32:
  the region at xy (0, 0) opaque magenta (255,0,255), the right half transparent.
fixture.mp3: a 0.25 s beep at 880 Hz, mono 22050 Hz.
"""

import json
import os

from . import cache, plist, png, skeleton, sounds, tools

BANDS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]


def band_colour(x):
    return BANDS[min(3, x // 16)]


def png_pixel(x, y):
    alpha = 255 if y < 16 else 255 - 17 * (y - 16)
    return (*band_colour(x), alpha)


def write_jpeg(path, work_dir):
    ppm = os.path.join(work_dir, "fixture_64x32.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n64 32\n255\n")
        for y in range(32):
            for x in range(64):
                f.write(bytes(band_colour(x)))
    tmp = path + ".tmp"
    tools.run(["cjpeg", "-quality", "95", "-sample", "1x1", "-baseline", "-optimize",
               "-outfile", tmp, ppm])
    os.replace(tmp, path)


TYPES = {
    "aString": "hello",
    "anInteger": 42,
    "aNegative": -7,
    "aReal": 2.5,
    "aTrue": True,
    "aFalse": False,
    "anArray": ["one", 2, 3.5],
    "aDict": {"inner": "value", "point": "{10, 20}"},
    "anEmptyString": "",
    "escaped": "a < b & c",
}

PARTICLES = {
    "maxParticles": 10, "duration": 0.5, "emitterType": 0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 100.0, "speedVariance": 0.0,
    "particleLifespan": 0.5, "particleLifespanVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 4.0, "finishParticleSizeVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
    "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 0.0, "finishColorBlue": 0.0,
    "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "blendFuncSource": 1, "blendFuncDestination": 771,
    "textureFileName": "fixture_64x32.png",
}

MALFORMED = (plist.HEADER + "<dict>\n\t<key>maxParticles</key>\n\t<real>10</real>\n"
             "\t<key>duration</key>\n\t<real>0.")

SKELETON = {
    "skeleton": {"hash": "fixture", "spine": "3.8", "width": 32, "height": 32},
    "bones": [
        {"name": "root"},
        {"name": "child", "parent": "root", "x": 0, "y": 0, "rotation": 0,
         "scaleX": 1, "scaleY": 1, "length": 10},
    ],
    "slots": [{"name": "square", "bone": "child", "attachment": "square"}],
    "skins": {"default": {"square": {"square": {
        "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 32, "height": 32}}}},
    "animations": {"Move": {"bones": {"child": {
        "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 100, "y": 0}]}}}},
}


def _write_text(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def make_skeleton(folder):
    _write_text(os.path.join(folder, "fixture_skeleton.json"), json.dumps(SKELETON, indent=1) + "\n")
    regions = [skeleton.Region("square", 0, 0, 32, 32)]
    _write_text(os.path.join(folder, "fixture_skeleton.atlas"),
                skeleton.atlas_text("fixture_skeleton.png", 64, 32, regions))
    png.write_rgba(os.path.join(folder, "fixture_skeleton.png"), 64, 32,
                   lambda x, y: (255, 0, 255, 255) if x < 32 else (0, 0, 0, 0))


def jobs(ctx):
    folder = ctx.fixtures_dir
    work = os.path.join(ctx.work_dir, "fixtures")
    os.makedirs(work, exist_ok=True)
    base = [__file__, plist.__file__, png.__file__]

    def at(name):
        return os.path.join(folder, name)

    return [
        ctx.job("fixture_64x32.png", [at("fixture_64x32.png")], cache.recipe_key(*base),
                lambda: png.write_rgba(at("fixture_64x32.png"), 64, 32, png_pixel)),
        ctx.job("fixture_64x32.jpg", [at("fixture_64x32.jpg")], cache.recipe_key(*base),
                lambda: write_jpeg(at("fixture_64x32.jpg"), work)),
        ctx.job("fixture_types.plist", [at("fixture_types.plist")], cache.recipe_key(*base),
                lambda: plist.write(at("fixture_types.plist"), TYPES)),
        ctx.job("fixture_particles.plist", [at("fixture_particles.plist")],
                cache.recipe_key(*base), lambda: plist.write(at("fixture_particles.plist"), PARTICLES)),
        ctx.job("fixture_malformed.plist", [at("fixture_malformed.plist")],
                cache.recipe_key(*base), lambda: _write_text(at("fixture_malformed.plist"), MALFORMED)),
        ctx.job("fixture_skeleton", [at("fixture_skeleton.json"), at("fixture_skeleton.atlas"),
                                     at("fixture_skeleton.png")],
                cache.recipe_key(*base, skeleton.__file__), lambda: make_skeleton(folder)),
        ctx.job("fixture.mp3", [at("fixture.mp3")], cache.recipe_key(*base, sounds.__file__),
                lambda: sounds.make_effect(sounds.beep(), work, "fixture_beep", at("fixture.mp3"))),
    ]
