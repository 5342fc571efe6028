#!/usr/bin/env python3
"""The window's gallery, card and grown-up's gate, on a virtual X screen with a home folder of
its own: each picture the main screen's camera saves lands in ~/Pictures/Velmora/ under a
name of its date and time (the same bytes as the game's file); its share waits for the gate:
cancel shares nothing and the game hears nothing, three seconds held on the ring opens the
gallery's folder with the desktop's file manager (here a stand-in that notes what it was
given) and tells the game; the last frame shows the card and the gate (kept as a shot).

    xvfb-run -a -s "-screen 0 1024x1400x24" check_gallery.py --game PATH --work DIR"""

import argparse
import glob
import os
import signal
import subprocess
import sys
import time

from desktop_session import (WAIT_SECONDS, Failure, Game, design_to_window, report,
                             start_session, window_geometry, xdotool)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
from png_reader import read_png  # noqa: E402

SPLASH_PLAY, PANEL_OPEN, CAMERA = (398, 177), (57, 970), (364, 970)
# The gate's panel as the window draws it (hosts/desktop/ShellOverlay.cpp): 600 x 560 picture
# pixels, 80 % of the window's width, centred; the ring and the cancel button in its pixels.
GATE = (600, 560)
RING = (300, 292)
CANCEL = (300, 478)
CARD_BODY = (0xff, 0xf5, 0xfa)  # the card's and the gate's body colour


def gate_point(point, size):
    width, height = size
    panel_width = min(width * 0.8, height * 0.9 * GATE[0] / GATE[1])
    scale = panel_width / GATE[0]
    left = (width - panel_width) / 2
    top = (height - panel_width * GATE[1] / GATE[0]) / 2
    return str(round(left + point[0] * scale)), str(round(top + point[1] * scale))


def trace_count(game, prefix):
    return sum(1 for line in game.seen if line.split(" ", 1)[-1].startswith(prefix))


def wait_for_prefix(game, prefix, count, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while trace_count(game, prefix) < count:
        if time.monotonic() > deadline:
            raise Failure(f"{what}: no {count} trace lines \"{prefix}...\"")
        try:
            line = game.lines.get(timeout=0.2)
        except Exception:
            continue
        if line is None:
            raise Failure(f"{what}: the game ended first")
        game.seen.append(line)


def drain(game, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            line = game.lines.get(timeout=0.05)
        except Exception:
            continue
        if line is not None:
            game.seen.append(line)


def take_picture(game, click, point, count, what):
    """Clicks the camera until the game saves its `count`th picture: the camera stays locked
    for 2 s of the game's time after a picture, which a loaded machine makes longer."""
    for _ in range(20):
        click(point)
        try:
            drain(game, 1.0)
            if trace_count(game, "file Image_Save.png") >= count:
                return
        except Failure:
            raise
    raise Failure(f"{what}: the camera saved no picture")


def gallery_files(home):
    return sorted(glob.glob(os.path.join(home, "Pictures", "Velmora", "Velmora *")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    env = start_session(args.work)
    if env is None:
        return 1
    home = os.path.join(args.work, "home")
    tools = os.path.join(args.work, "bin")
    opened = os.path.join(args.work, "opened.txt")
    os.makedirs(home)
    os.makedirs(tools)
    # The desktop's file manager, as far as this test needs one.
    with open(os.path.join(tools, "xdg-open"), "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{opened}'\n")
    os.chmod(os.path.join(tools, "xdg-open"), 0o755)
    env = dict(env, HOME=home, PATH=tools + os.pathsep + env.get("PATH", ""))
    env.pop("XDG_CONFIG_HOME", None)
    data = os.path.join(args.work, "data")
    shot = os.path.join(args.work, "card-and-gate.png")
    game = Game([args.game, "--data", data, "--trace", "--screenshot", shot], env)
    try:
        game.wait_for("scene SplashActivity", "the splash")
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Velmora$").split()[0]
        size = window_geometry(window)

        def click(point):
            xdotool("mousemove", "--window", window, *point)
            xdotool("click", "1")

        click(design_to_window(SPLASH_PLAY, size))
        game.wait_for("scene MainScreen", "the main screen")
        time.sleep(1.0)
        click(design_to_window(PANEL_OPEN, size))
        time.sleep(1.5)

        # The first picture: kept, and its share cancelled at the gate.
        take_picture(game, click, design_to_window(CAMERA, size), 1, "the camera")
        files = gallery_files(home)
        if len(files) != 1:
            raise Failure(f"the pictures folder holds {files}, not the one picture")
        with open(files[0], "rb") as kept, open(os.path.join(data, "Image_Save.png"), "rb") as f:
            if kept.read() != f.read():
                raise Failure(f"{files[0]} is not the picture the game saved")
        if not files[0].endswith(".png"):
            raise Failure(f"the main screen's PNG is kept as {files[0]}")
        click(gate_point(CANCEL, size))
        drain(game, 0.6)
        if trace_count(game, "log Sharing Done") or os.path.exists(opened):
            raise Failure("a cancelled gate shared the picture")

        # The second: three seconds on the ring share it.
        take_picture(game, click, design_to_window(CAMERA, size), 2, "the second picture")
        xdotool("mousemove", "--window", window, *gate_point(RING, size))
        xdotool("mousedown", "1")
        drain(game, 3.4)
        xdotool("mouseup", "1")
        wait_for_prefix(game, "log Sharing Done", 1, "the ring held for three seconds")
        drain(game, 0.5)
        if len(gallery_files(home)) != 2:
            raise Failure(f"after two pictures the folder holds {gallery_files(home)}")
        with open(opened) as f:
            folders = f.read().split()
        if folders != [os.path.join(home, "Pictures", "Velmora")]:
            raise Failure(f"the file manager was asked to open {folders}")
        if trace_count(game, "log Sharing Done") != 1:
            raise Failure("one pass shared more than once")

        # The third, for the shot: the card and the gate over the main screen.
        take_picture(game, click, design_to_window(CAMERA, size), 3, "the third picture")
        game.process.send_signal(signal.SIGTERM)
        status = game.process.wait(timeout=WAIT_SECONDS)
        if status != 0:
            raise Failure(f"the game exited with status {status}")
        width, height, rows = read_png(shot)
        # The card's body shows low in the middle, under the gate's shade.
        card_row = rows[int(height * 0.94) - int(width * 0.42 * 96 / 280) // 2]
        middle = [tuple(card_row[4 * x:4 * x + 3]) for x in range(width // 2 - 10, width // 2 + 10)]
        if not any(all(abs(a - b) < 90 for a, b in zip(pixel, CARD_BODY)) for pixel in middle):
            raise Failure(f"the last frame shows no card: {middle[:3]}")
        gate_row = rows[height // 2 - int(width * 0.8 * 560 / 600 * 0.4)]
        if not any(tuple(gate_row[4 * x:4 * x + 3]) == CARD_BODY
                   for x in range(width // 2 - 100, width // 2 + 100)):
            raise Failure("the last frame shows no gate")
    except (Failure, subprocess.TimeoutExpired, OSError) as failure:
        report(failure, game, 30)
        return 1
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()
    print(f"three pictures in {os.path.dirname(gallery_files(home)[0])}; the cancelled gate "
          "shared nothing, the held ring shared once; the card and the gate show (" + shot + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
