#!/usr/bin/env python3
"""A session of the desktop window, recorded with --record, replays in velmora-headless to the
same trace: the window is played on a virtual X screen (clicks, a drag, Escape as the back key,
through the splash, the main screen and the level screen), then the recording is run by the
runner with the options on its `# args:` line, and the two traces must be equal line by line.
A window that crashes says on standard error where its recording is.
Run it under xvfb-run:

    xvfb-run -a -s "-screen 0 1024x1400x24" check_record_replay.py --game PATH --runner PATH --work DIR
"""

import argparse
import os
import shlex
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from desktop_session import (WAIT_SECONDS, Failure, Game, design_to_window, report,  # noqa: E402
                             start_session, window_geometry, xdotool)


def recorded_args(path):
    """The runner options the recording names on its `# args:` line."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# args:"):
                return shlex.split(line[len("# args:"):])
    raise Failure(f"{path} has no `# args:` line")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    env = start_session(args.work)
    if env is None:
        return 1
    recording = os.path.join(args.work, "session.script")
    game = Game([args.game, "--data", os.path.join(args.work, "data"), "--trace", "--seed", "7",
                 "--record", recording], env)
    try:
        game.wait_for("scene SplashActivity", "the splash")
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Velmora$").split()[0]
        size = window_geometry(window)

        xdotool("mousemove", "--window", window, *design_to_window((398, 177), size))
        xdotool("key", "Escape")
        game.wait_for("java com/tarnwick/velmora/Velmora.getInstance", "Escape as the back key")
        xdotool("click", "1")
        game.wait_for("scene MainScreen", "the main screen")
        # Its buttons answer once its first second is over.
        game.wait_for("java com/tarnwick/velmora/Velmora.mainScreenTrue", "the main screen's start")
        time.sleep(0.6)
        # A drag over the main screen, then its play button.
        xdotool("mousemove", "--window", window, *design_to_window((200, 600), size))
        xdotool("mousedown", "1")
        for step in range(1, 6):
            xdotool("mousemove", "--window", window,
                    *design_to_window((200 + 40 * step, 600 - 30 * step), size))
            time.sleep(0.03)
        xdotool("mouseup", "1")
        time.sleep(0.5)
        xdotool("mousemove", "--window", window, *design_to_window((499, 416), size))
        xdotool("click", "1")
        game.wait_for("scene LevelScreen", "the level screen")
        time.sleep(1.8)
        xdotool("mousemove", "--window", window, *design_to_window((688, 160), size))
        xdotool("click", "1")
        time.sleep(0.5)
        xdotool("key", "Escape")
        game.wait_for("scene MainScreen", "the back key on the level screen")
        time.sleep(0.5)
        game.process.send_signal(signal.SIGTERM)
        status = game.process.wait(timeout=WAIT_SECONDS)
        if status != 0:
            raise Failure(f"the game exited with status {status}")
        time.sleep(0.2)  # the trace reader takes the last lines
        window_trace = [line for line in game.seen]
        while True:
            try:
                line = game.lines.get(timeout=1)
            except Exception:
                break
            if line is None:
                break
            window_trace.append(line)

        replay = subprocess.run([args.runner, "--script", recording, *recorded_args(recording)],
                                capture_output=True, text=True, errors="replace",
                                timeout=WAIT_SECONDS * 5)
        if replay.returncode != 0:
            raise Failure(f"the replay exited with {replay.returncode}: {replay.stderr[-1000:]}")
        replay_trace = replay.stdout.splitlines()
        for number, (seen, replayed) in enumerate(zip(window_trace, replay_trace), 1):
            if seen != replayed:
                raise Failure(f"line {number} differs:\n  window: {seen}\n  replay: {replayed}")
        if len(window_trace) != len(replay_trace):
            raise Failure(f"the window traced {len(window_trace)} lines, the replay "
                          f"{len(replay_trace)}; the first extra: "
                          f"{(window_trace + replay_trace)[min(len(window_trace), len(replay_trace))]}")
        if not any(" move " in line for line in open(recording)) and \
                not any(line.startswith("move ") for line in open(recording)):
            raise Failure("the recording holds no drag")
    except (Failure, subprocess.TimeoutExpired) as failure:
        report(failure, game, 20)
        if os.path.exists(recording):
            with open(recording) as f:
                print("recording:\n" + f.read()[-3000:], file=sys.stderr)
        return 1
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()

    # A crash of the window says where its recording is.
    crashed = os.path.join(args.work, "crashed.script")
    game = Game([args.game, "--data", os.path.join(args.work, "data"), "--trace",
                 "--record", crashed], env)
    try:
        game.wait_for("scene SplashActivity", "the splash of the second window")
        game.process.send_signal(signal.SIGSEGV)
        game.process.wait(timeout=WAIT_SECONDS)
        time.sleep(0.3)  # the stderr reader takes the last lines
        if not any(crashed in line for line in game.stderr):
            raise Failure("the crashed window did not say where its recording is:\n  " +
                          "\n  ".join(game.stderr[-10:]))
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()
    print(f"the window's session ({len(window_trace)} trace lines) replayed headless to the same "
          f"trace from {recording}; a crash named its recording")
    return 0


if __name__ == "__main__":
    sys.exit(main())
