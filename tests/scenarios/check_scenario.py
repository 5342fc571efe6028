#!/usr/bin/env python3
"""Runs one scenario through velmora-headless and checks its trace (see README.md here).

    check_scenario.py --runner PATH [--work DIR] [--twice] SCENARIO

SCENARIO is the path of a scenario without its suffixes (tests/scenarios/frame_launch): its
scripts NAME.script, or NAME.1.script, NAME.2.script, ... run one after the other with the
same --data folder; NAME.expect and/or NAME.trace say what the trace must hold. With --twice
the scenario runs twice from fresh data folders and the two traces must be identical, and
another seed must change the trace (so the seed reaches a random source).

Stored pictures: for each pictures/NAME/FILE.png the shot FILE.png the scripts wrote (relative
to the runner's folder) must look like it (shot_pictures.py says how closely). With
--update-pictures the scripts' shots are stored there instead, replacing what was."""

import argparse
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shot_pictures  # noqa: E402
from dump_match import BadFact, DumpExpectation, NodeFact  # noqa: E402

RUN_MARK = "=== run {}"
ARGS_PREFIX = "# args:"
RUN_TIMEOUT_SECONDS = 600
CONTEXT_LINES = 6
# Trace lines longer than this (whole dumps) are cut in the failure report.
SHOWN_LINE_LENGTH = 300
# Seeds tried by --twice besides the default one (1).
OTHER_SEEDS = (2, 3, 4, 5)


class Failure(Exception):
    pass


def scenario_scripts(scenario):
    """The scripts of a scenario in run order."""
    single = scenario + ".script"
    numbered = []
    n = 1
    while os.path.exists(f"{scenario}.{n}.script"):
        numbered.append(f"{scenario}.{n}.script")
        n += 1
    if os.path.exists(single) and numbered:
        raise Failure(f"{scenario}: both {os.path.basename(single)} and numbered scripts exist")
    if os.path.exists(single):
        return [single]
    if not numbered:
        raise Failure(f"{scenario}: no {os.path.basename(single)} nor {os.path.basename(scenario)}.1.script")
    return numbered


def script_arguments(path):
    """Extra runner options from the `# args:` lines at the top of a script."""
    args = []
    with open(path, encoding="utf-8") as script:
        for line in script:
            stripped = line.strip()
            if stripped.startswith(ARGS_PREFIX):
                args.extend(shlex.split(stripped[len(ARGS_PREFIX):]))
            elif stripped == "" or stripped.startswith("#"):
                continue
            else:
                break  # the first command ends the header
    return args


def run_scenario(runner, scripts, work_dir, extra_args=()):
    """The trace of all runs, with a run mark before each run when there are several."""
    # The runs' current folder is the work folder: a runner given by a relative path is
    # found from here.
    if os.sep in runner:
        runner = os.path.abspath(runner)
    data_dir = tempfile.mkdtemp(prefix="velmora-scenario-data-")
    if os.path.isdir(work_dir):
        shutil.rmtree(work_dir)
    os.makedirs(work_dir)
    lines = []
    try:
        for number, script in enumerate(scripts, start=1):
            command = [runner, "--script", os.path.abspath(script), "--data", data_dir]
            command += script_arguments(script) + list(extra_args)
            try:
                done = subprocess.run(command, cwd=work_dir, capture_output=True, text=True,
                                      errors="replace", timeout=RUN_TIMEOUT_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure(f"{os.path.basename(script)}: the runner did not finish in "
                              f"{RUN_TIMEOUT_SECONDS} s")
            if len(scripts) > 1:
                lines.append(RUN_MARK.format(number))
            lines.extend(done.stdout.splitlines())
            if done.returncode != 0:
                raise Failure(f"{os.path.basename(script)}: the runner exited with status "
                              f"{done.returncode}\ncommand: {shlex.join(command)}\n"
                              f"standard error:\n{done.stderr.rstrip()}")
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return lines


class Expectation:
    """A plain or regular-expression line of an .expect file."""

    def __init__(self, number, text, source="expect"):
        self.number = number  # line number in the .expect file
        self.source = source  # the .expect file's name, for reports
        self.forbidden = text.startswith("! ")
        if self.forbidden:
            text = text[2:]
        self.is_regex = text.startswith("~ ")
        self.text = text[2:] if self.is_regex else text
        if self.is_regex:
            try:
                self.regex = re.compile(self.text)
            except re.error as error:
                raise Failure(f"{source} line {number}: bad regular expression: {error}")

    def matches(self, line):
        if self.is_regex:
            return self.regex.fullmatch(line) is not None
        return line == self.text

    def describe(self):
        kind = "regular expression" if self.is_regex else "line"
        return f"{self.source} line {self.number} ({kind}): {self.text}"

    def explain(self, trace, position):
        """Hints for a line not found: the next lines of the channel it names."""
        channel = channel_of(self.text)
        if not channel:
            return []
        same = [i for i in range(position, len(trace))
                if trace[i].split(" ", 2)[1:2] == [channel]][:CONTEXT_LINES]
        if not same:
            return []
        return [f"later lines on the channel {channel}:"] + [
            f"   {i + 1:5d}| {shown(trace[i])}" for i in same]


def node_fact_text(text):
    """The rest of an `@` line (`@ ...` or `! @ ...`), or None for any other line."""
    for prefix in ("@ ", "! @ "):
        if text.startswith(prefix):
            return text[len(prefix):]
    return None


def read_expectations(path):
    with open(path, encoding="utf-8") as expect:
        return expectations_of(expect.read().splitlines(), os.path.basename(path))


def expectations_of(lines, source="expect"):
    """The expectations of the lines of an .expect file, in order. `@` lines that follow one
    another (comment lines may come between them; a blank line or any other line ends them)
    are one expectation on one dump line."""
    expectations = []
    facts = []

    def end_facts():
        if facts:
            expectations.append(DumpExpectation([f for f, _ in facts], facts[0][1], source))
            facts.clear()

    try:
        for number, line in enumerate(lines, start=1):
            if line.startswith("#"):
                continue
            fact = node_fact_text(line)
            if fact is None:
                end_facts()
                if line.strip() != "":
                    expectations.append(Expectation(number, line, source))
                continue
            forbidden = line.startswith("!")
            if facts and facts[0][1] != forbidden:
                end_facts()
            facts.append((NodeFact(number, fact, f"{source}:{number}"), forbidden))
        end_facts()
    except BadFact as error:
        raise Failure(str(error))
    return expectations


def show_trace(trace, start, end, marker=None):
    start = max(0, start)
    end = min(len(trace), end)
    out = []
    for i in range(start, end):
        arrow = ">>" if marker is not None and i == marker else "  "
        out.append(f"{arrow} {i + 1:5d}| {shown(trace[i])}")
    if end < len(trace):
        out.append(f"         ... ({len(trace) - end} more lines)")
    return "\n".join(out) if out else "   (nothing)"


def shown(line):
    if len(line) <= SHOWN_LINE_LENGTH:
        return line
    return f"{line[:SHOWN_LINE_LENGTH]} ... ({len(line) - SHOWN_LINE_LENGTH} more characters)"


def channel_of(text):
    """The channel an expected line names, for hints: "0.000 log x" -> "log"."""
    words = text.split(" ", 2)
    return words[1] if len(words) >= 2 and re.fullmatch(r"[a-z-]+", words[1]) else None


def unmatched_report(item, trace, position):
    report = [f"not found in order: {item.describe()}",
              f"searched from trace line {position + 1}; the trace there:",
              show_trace(trace, position - CONTEXT_LINES // 2, position + 2 * CONTEXT_LINES)]
    earlier = [i for i in range(position) if item.matches(trace[i])]
    if earlier:
        report.append(f"it does appear earlier, at trace line {earlier[-1] + 1} (out of order?)")
    report.extend(item.explain(trace, position))
    return "\n".join(report)


def check_forbidden(forbidden, trace, start, end, before, after):
    for item in forbidden:
        for i in range(start, end):
            if item.matches(trace[i]):
                raise Failure(
                    f"a forbidden line appeared: {item.describe()}\n"
                    f"between {before} and {after}, at trace line {i + 1}:\n"
                    + show_trace(trace, i - CONTEXT_LINES // 2, i + CONTEXT_LINES // 2 + 1, i))


def check_expect(expectations, trace):
    position = 0
    forbidden = []
    previous = "the start of the trace"
    for item in expectations:
        if item.forbidden:
            forbidden.append(item)
            continue
        found = next((i for i in range(position, len(trace)) if item.matches(trace[i])), None)
        if found is None:
            raise Failure(unmatched_report(item, trace, position))
        check_forbidden(forbidden, trace, position, found, previous,
                        f"trace line {found + 1} ({item.describe()})")
        forbidden = []
        previous = f"trace line {found + 1} ({item.describe()})"
        position = found + 1
    check_forbidden(forbidden, trace, position, len(trace), previous, "the end of the trace")


def check_exact(path, trace):
    with open(path, encoding="utf-8") as wanted_file:
        wanted = wanted_file.read().splitlines()
    if wanted != trace:
        diff = difflib.unified_diff(wanted, trace, os.path.basename(path), "actual trace",
                                    lineterm="", n=3)
        raise Failure("the trace differs from " + os.path.basename(path) + ":\n" + "\n".join(diff))


def pictures_folder(scenario):
    return os.path.join(os.path.dirname(os.path.abspath(scenario)), "pictures",
                        os.path.basename(scenario))


def check_pictures(scenario, work_dir):
    folder = pictures_folder(scenario)
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".png"):
            continue
        shot = os.path.join(work_dir, name)
        if not os.path.exists(shot):
            raise Failure(f"the scripts wrote no shot {name}, which pictures/"
                          f"{os.path.basename(scenario)}/{name} stores")
        stored = shot_pictures.read_rgb(os.path.join(folder, name))
        problem = shot_pictures.differences(stored, shot_pictures.thumbnail(shot))
        if problem:
            raise Failure(f"the shot {name} does not look like the stored one: {problem}\n"
                          f"shot: {shot}\nstored: {os.path.join(folder, name)}\n"
                          "(if the screen changed on purpose: check_scenario.py "
                          "--update-pictures)")


def store_pictures(scenario, work_dir):
    folder = pictures_folder(scenario)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".png"):
            os.remove(os.path.join(folder, name))
    shots = sorted(n for n in os.listdir(work_dir) if n.endswith(".png"))
    for name in shots:
        width, height, rows = shot_pictures.thumbnail(os.path.join(work_dir, name))
        shot_pictures.write_rgb(os.path.join(folder, name), width, height, rows)
    print(f"stored {len(shots)} pictures in {folder}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", required=True, help="the velmora-headless executable")
    parser.add_argument("--work", help="folder for the runs' current folder and the traces "
                                       "(default: a temporary one)")
    parser.add_argument("--twice", action="store_true",
                        help="run twice and require identical traces, and a different one "
                             "from another seed (determinism)")
    parser.add_argument("--update-pictures", action="store_true",
                        help="store the shots as the scenario's pictures")
    parser.add_argument("scenario")
    args = parser.parse_args()

    scenario = args.scenario
    for suffix in (".script", ".expect", ".trace"):
        if scenario.endswith(suffix):
            scenario = scenario[: -len(suffix)]
    name = os.path.basename(scenario)
    work_root = args.work or tempfile.mkdtemp(prefix="velmora-scenario-")
    work_dir = os.path.join(work_root, name)
    actual_path = os.path.join(work_root, name + ".actual.trace")

    try:
        scripts = scenario_scripts(scenario)
        trace = run_scenario(args.runner, scripts, work_dir)
        with open(actual_path, "w", encoding="utf-8") as actual:
            actual.write("\n".join(trace) + "\n")
        if args.twice:
            again = run_scenario(args.runner, scripts, work_dir + ".again")
            if again != trace:
                diff = difflib.unified_diff(trace, again, "first run", "second run",
                                            lineterm="", n=3)
                raise Failure("two runs with the same seed and script gave different traces:\n"
                              + "\n".join(diff))
            # The seed must reach a random source that the trace shows: some other seed
            # changes it.
            for seed in OTHER_SEEDS:
                other = run_scenario(args.runner, scripts, work_dir + f".seed{seed}",
                                     ["--seed", str(seed)])
                if other != trace:
                    break
            else:
                raise Failure(f"seeds {', '.join(map(str, OTHER_SEEDS))} give the same trace as "
                              "the default seed: the seed reaches no random source")
            print(f"{name}: {len(trace)} trace lines, the same twice; seed {seed} changes them")
            return 0
        expect_path, exact_path = scenario + ".expect", scenario + ".trace"
        if not os.path.exists(expect_path) and not os.path.exists(exact_path):
            raise Failure(f"{name}: neither {name}.expect nor {name}.trace exists")
        if os.path.exists(expect_path):
            check_expect(read_expectations(expect_path), trace)
        if os.path.exists(exact_path):
            check_exact(exact_path, trace)
        if args.update_pictures:
            store_pictures(scenario, work_dir)
        else:
            check_pictures(scenario, work_dir)
    except Failure as failure:
        print(f"FAIL {name}\n{failure}", file=sys.stderr)
        if os.path.exists(actual_path):
            print(f"the whole trace: {actual_path}", file=sys.stderr)
        return 1
    print(f"{name}: {len(trace)} trace lines, as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
