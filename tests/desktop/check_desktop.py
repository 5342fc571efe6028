#!/usr/bin/env python3
"""Smoke test of the desktop window on a virtual X screen: the splash shows, Escape is the
back key, a mouse click on the play button reaches the game (the main screen opens), the
window can be resized, and the last frame is saved on quitting. Run it under xvfb-run:

    xvfb-run -a -s "-screen 0 1024x1400x24" check_desktop.py --game PATH --work DIR"""

import argparse
import os
import queue
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
from png_reader import distinct_colours, read_png  # noqa: E402

SPLASH_PLAY = (398, 177)  # design points of the splash's play button
RESIZED = (450, 600)
WAIT_SECONDS = 60


class Failure(Exception):
    pass


class Game:
    """The game's process, with its trace (--trace) read as it comes."""

    def __init__(self, command, env):
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, errors="replace", env=env)
        self.lines = queue.Queue()
        self.seen = []
        self.stderr = []
        threading.Thread(target=self._read, args=(self.process.stdout, self.lines), daemon=True).start()
        threading.Thread(target=self._collect_stderr, daemon=True).start()

    @staticmethod
    def _read(stream, sink):
        for line in stream:
            sink.put(line.rstrip("\n"))
        sink.put(None)

    def _collect_stderr(self):
        for line in self.process.stderr:
            self.stderr.append(line.rstrip("\n"))

    def wait_for(self, text, what):
        """Waits for a trace line whose text after the time is `text`."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            for line in self.seen:
                if line.split(" ", 1)[-1] == text:
                    return line
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"{what}: no trace line \"{text}\" within {WAIT_SECONDS} s")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise Failure(f"{what}: the game ended first (status {self.process.wait()})")
            self.seen.append(line)


def xdotool(*args):
    done = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=WAIT_SECONDS)
    if done.returncode != 0:
        raise Failure(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def window_geometry(window):
    values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("FAIL: no DISPLAY; run this under xvfb-run", file=sys.stderr)
        return 1
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(os.path.join(args.work, "data"))
    shot = os.path.join(args.work, "last-frame.png")

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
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
        x = round(SPLASH_PLAY[0] * width / 768)
        y = round((1024 - SPLASH_PLAY[1]) * height / 1024)
        xdotool("mousemove", "--window", window, str(x), str(y))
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
        print(f"FAIL: {failure}", file=sys.stderr)
        print("trace:\n  " + "\n  ".join(game.seen[-30:]), file=sys.stderr)
        print("stderr:\n  " + "\n  ".join(game.stderr[-30:]), file=sys.stderr)
        return 1
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()
    print("the window showed the game, took a click, Escape and a resize, and saved its last frame")
    return 0


if __name__ == "__main__":
    sys.exit(main())
