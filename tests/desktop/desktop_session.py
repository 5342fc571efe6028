"""What the checks of the desktop window share: the game's process with its trace read as it
comes, xdotool, the window's size, design points in window pixels, and a fresh session."""

import os
import queue
import shutil
import subprocess
import sys
import threading
import time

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


def design_to_window(point, size):
    """A design point (768 x 1024, y up) in pixels of a window of `size`, as xdotool's words."""
    x, y = point
    width, height = size
    return str(round(x * width / 768)), str(round((1024 - y) * height / 1024))


def start_session(work):
    """The environment for a window session, with `work` emptied and its data folder made; None,
    said on standard error, when there is no X display."""
    if not os.environ.get("DISPLAY"):
        print("FAIL: no DISPLAY; run this under xvfb-run", file=sys.stderr)
        return None
    if os.path.isdir(work):
        shutil.rmtree(work)
    os.makedirs(os.path.join(work, "data"))
    return dict(os.environ, SDL_AUDIODRIVER="dummy")


def report(failure, game, lines):
    """Says what failed, with the last `lines` lines of the game's trace and standard error."""
    print(f"FAIL: {failure}", file=sys.stderr)
    print("trace:\n  " + "\n  ".join(game.seen[-lines:]), file=sys.stderr)
    print("stderr:\n  " + "\n  ".join(game.stderr[-lines:]), file=sys.stderr)
