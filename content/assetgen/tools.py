"""The external programs the generator calls, and the checks that they are installed.

Every program comes from a Debian package; a missing one stops the build with the name
of the package to install, instead of failing half-way with a cryptic error."""

import os
import shutil
import subprocess
import sys

# program -> Debian package that provides it
PROGRAMS = {
    "rsvg-convert": "librsvg2-bin",
    "sox": "sox",
    "lame": "lame",
    "text2wave": "festival",
    "cjpeg": "libjpeg-turbo-progs",
}

# font family used in the SVG sources -> (Debian package, a file that package installs)
FONTS = {
    "Lobster Two": ("fonts-lobster", "/usr/share/fonts/opentype/lobster/lobster.otf"),
    "Comfortaa": ("fonts-comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"),
}


# festival's voices: the princess speaks with the HTS one
VOICES = {
    "cmu_us_slt_arctic_hts": ("festvox-us-slt-hts",
                              "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"),
}


class ToolError(RuntimeError):
    pass


def check_installed():
    """Raise ToolError naming every missing program, font and package at once."""
    missing = []
    for program, package in PROGRAMS.items():
        if shutil.which(program) is None:
            missing.append(f"program '{program}' (Debian package {package})")
    for family, (package, path) in FONTS.items():
        if not os.path.exists(path):
            missing.append(f"font '{family}' (Debian package {package})")
    for voice, (package, path) in VOICES.items():
        if not os.path.isdir(path):
            missing.append(f"festival voice '{voice}' (Debian package {package})")
    if missing:
        raise ToolError(
            "content: cannot build the assets, missing:\n  "
            + "\n  ".join(missing)
            + "\nInstall them with apt-get (scripts/setup lists every package)."
        )


def versions():
    """What the installed tools and fonts are: part of every recipe key, so that an upgraded
    package remakes what it draws or encodes."""
    parts = []
    for args in (["rsvg-convert", "--version"], ["sox", "--version"], ["lame", "--version"],
                 ["festival", "--version"], ["cjpeg", "-version"]):
        proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL)
        parts.append(proc.stdout.decode("utf-8", "replace").strip().splitlines()[:1])
    for _, path in FONTS.values():
        parts.append([path, os.path.getsize(path), int(os.path.getmtime(path))])
    return parts


def run(args, input_bytes=None):
    """Run a program, return its standard output; a failure raises ToolError with its
    standard error so the build log says what went wrong."""
    env = dict(os.environ)
    # Locale-dependent output (number formats, messages) must not vary between machines.
    env["LC_ALL"] = "C"
    env.pop("SOURCE_DATE_EPOCH", None)
    proc = subprocess.run(
        args, input=input_bytes, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env
    )
    if proc.returncode != 0:
        raise ToolError(
            f"content: '{' '.join(str(a) for a in args)}' failed ({proc.returncode}):\n"
            + proc.stderr.decode("utf-8", "replace")
        )
    return proc.stdout


def log(message):
    print(message, file=sys.stderr if message.startswith("content: error") else sys.stdout,
          flush=True)
