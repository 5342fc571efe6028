#!/usr/bin/env python3
"""The runner refuses what it cannot read: a bad script line or a bad command line exits
with status 2, names the problem on standard error, and runs nothing (no trace at all).

    check_bad_input.py --runner PATH"""

import argparse
import subprocess
import sys

# (script, the line number the message must name, a word the reason must hold)
BAD_SCRIPTS = [
    ("frames 1\n# fine so far\nwait abc\n", 3, "abc"),
    ("wait\n", 1, "wait"),
    ("wait -1\n", 1, "range"),
    ("wait 1 2\n", 1, "wait"),
    ("frames 1.5\n", 1, "1.5"),
    ("frames -2\n", 1, "-2"),
    ("frames 99999999999999\n", 1, "range"),
    ("tap 10\n", 1, "X Y"),
    ("tap 10 y\n", 1, "y"),
    ("down nan 10\n", 1, "nan"),
    ("move 1 2 3\n", 1, "move"),
    ("frames 1\ncancel 10\n", 2, "X Y"),
    ("cancel 1e99 10\n", 1, "1e99"),
    ("down2 10 inf\n", 1, "inf"),
    ("move2\n", 1, "move2"),
    ("up2 1 2 3\n", 1, "up2"),
    ("down3 1 2\n", 1, "down3"),
    ("drag 0 0 10 10\n", 1, "N"),
    ("drag 0 0 10 10 0\n", 1, "range"),
    ("surface 0 800\n", 1, "range"),
    ("surface 600\n", 1, "W H"),
    ("native\n", 1, "native"),
    ("native Explode\n", 1, "Explode"),
    ("native saveShareCallback now\n", 1, "saveShareCallback"),
    ("shot\n", 1, "file"),
    ("dump everything\n", 1, "dump"),
    ("\n\n  \n# comment\nfly 1 2\n", 5, "fly"),
    ("frames 1\r\nwait x\r\n", 2, "x"),
]

# (arguments, a word the message must hold)
BAD_COMMAND_LINES = [
    (["--frame", "0x100"], "--frame"),
    (["--frame", "600by800"], "--frame"),
    (["--seed", "-1"], "--seed"),
    (["--seed", "x"], "--seed"),
    (["--draw", "some"], "--draw"),
    (["--draw"], "--draw"),
    (["--missing-java", "showMore"], "--missing-java"),
    (["--script"], "--script"),
    (["--bogus"], "--bogus"),
    (["--assets", "/nonexistent/velmora-assets"], "/nonexistent/velmora-assets"),
    (["--script", "/nonexistent/velmora.script"], "/nonexistent/velmora.script"),
]


def run(runner, args, script):
    return subprocess.run([runner] + args, input=script, capture_output=True, text=True,
                          timeout=120)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True)
    runner = parser.parse_args().runner
    failures = []

    for script, line, word in BAD_SCRIPTS:
        done = run(runner, ["--script", "-"], script)
        problems = []
        if done.returncode != 2:
            problems.append(f"exit status {done.returncode}, not 2")
        if f"line {line}:" not in done.stderr:
            problems.append(f'standard error does not name "line {line}:"')
        if word not in done.stderr:
            problems.append(f'standard error does not mention "{word}"')
        if done.stdout:
            problems.append("something ran: the trace is not empty")
        if problems:
            failures.append(f"script {script!r}: " + "; ".join(problems)
                            + f"\n  stderr: {done.stderr.strip()}")

    for args, word in BAD_COMMAND_LINES:
        done = run(runner, args, "frames 1\n")
        if done.returncode != 2 or word not in done.stderr or done.stdout:
            failures.append(f"arguments {args}: exit {done.returncode}, stderr "
                            f"{done.stderr.strip()!r}, {len(done.stdout)} bytes of trace")

    # Still fine: an empty script, and ScaleMyView with nothing after it.
    for script in ("", "# nothing\n", "native ScaleMyView\nnative ScaleMyView   89 # c\n"):
        done = run(runner, ["--script", "-"], script)
        if done.returncode != 0:
            failures.append(f"script {script!r} should run: exit {done.returncode}, "
                            f"stderr {done.stderr.strip()!r}")

    if failures:
        print("FAIL\n" + "\n".join(failures), file=sys.stderr)
        return 1
    print(f"{len(BAD_SCRIPTS)} bad scripts and {len(BAD_COMMAND_LINES)} bad command lines refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
