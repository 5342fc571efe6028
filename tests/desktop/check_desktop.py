#!/usr/bin/env python3
"""Smoke test of the desktop window on a virtual X screen: the splash shows, Escape is the
back key, a mouse click on the play button reaches the game (the main screen opens), the
window can be resized, and the last frame is saved on quitting. Run it under xvfb-run:

    xvfb-run -a -s "-screen 0 1024x1400x24" check_desktop.py --game PATH --work DIR"""

import argparse
import os
import signal
import subprocess
import sys
import time

from desktop_session import (WAIT_SECONDS, Failure, Game, design_to_window, report,
                             start_session, window_geometry, xdotool)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
from png_reader import distinct_colours, read_png  # noqa: E402

SPLASH_PLAY = (398, 177)  # design points of the splash's play button
RESIZED = (450, 600)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    env = start_session(args.work)
    if env is None:
        return 1
    shot = os.path.join(args.work, "last-frame.png")
    game = Game([args.game, "--data", os.path.join(args.work, "data"), "--trace",
                 "--screenshot", shot], env)
    try:
        game.wait_for("scene SplashActivity", "the splash")
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Velmora$").split()[0]
        width, height = window_geometry(window)
        if abs(width * 4 - height * 3) > 8:
            raise Failure(f"the window is {width}x{height}, not portrait 3:4")

        # Escape is the back key; the splash hands it to the shell at once. The pointer is
        # moved over the window first, so that the key goes to it.
        xdotool("mousemove", "--window", window, *design_to_window(SPLASH_PLAY, (width, height)))
        xdotool("key", "Escape")
        game.wait_for("java com/tarnwick/velmora/Velmora.getInstance", "Escape as the back key")

        xdotool("click", "1")
        game.wait_for("log method called", "a click on the play button")
        game.wait_for("scene MainScreen", "the main screen")
        game.wait_for("java com/tarnwick/velmora/Velmora.showMore", "the main screen's first second")

        xdotool("windowsize", window, str(RESIZED[0]), str(RESIZED[1]))
        time.sleep(1.0)  # a few frames at the new size
        game.process.send_signal(signal.SIGTERM)
        status = game.process.wait(timeout=WAIT_SECONDS)
        if status != 0:
            raise Failure(f"the game exited with status {status}")
        w, h, rows = read_png(shot)
        if (w, h) != RESIZED:
            raise Failure(f"the last frame is {w}x{h}: the frame did not follow the resize to "
                          f"{RESIZED[0]}x{RESIZED[1]}")
        if distinct_colours(rows) < 8:
            raise Failure("the last frame looks blank")
    except (Failure, subprocess.TimeoutExpired) as failure:
        report(failure, game, 30)
        return 1
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()
    print("the window showed the game, took a click, Escape and a resize, and saved its last frame")
    return 0


if __name__ == "__main__":
    sys.exit(main())
