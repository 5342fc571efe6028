#!/usr/bin/env python3
"""The web page in a real browser: builds the `web` preset, serves build/web on 127.0.0.1,
plays a runner script in headless Chromium, and checks that

  - the page's console trace is velmora-headless's trace for the same script, line for line
    (times included), once the two hosts' folder names are set aside;
  - each of the script's shots shows a screen (not one flat colour) and looks like the
    runner's shot of the same moment (same size, small mean difference: two software
    rasterisers may round a few edge pixels apart);
  - a screenshot of the canvas, taken by the browser, shows the screen too;
  - the browser decoded every effect the script played, and the music plays;
  - a script line the page cannot read stops the script before anything runs, naming the line;
  - the settings store written by one visit of the page is there on the next visit with the
    same browser profile (IndexedDB);
  - a player's session recorded on the page (?record=1) replays in velmora-headless to the
    trace the page printed while she played;
  - what the page does around the game (shell_checks.py): installable, offline, a tablet
    and a phone by touch, the grown-up's gate and the gallery.

    check_web.py --source DIR --runner velmora-headless --work DIR SCRIPT

--no-build serves an existing build/web as it is. The browser is chromium on PATH, or the one
in VELMORA_CHROMIUM.
"""
import argparse
import contextlib
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenarios"))

from browser import Browser, BrowserError, find_chromium  # noqa: E402
import shell_checks  # noqa: E402
from png_reader import read_png  # noqa: E402

TRACE_LINE = re.compile(r"^\d+\.\d{3} [a-z-]+ ")
# Where each host keeps its folders; trace lines name them.
WEB_ASSETS, WEB_DATA = "/assets/", "/data/"
# Longest a script may take in the browser, per simulated second, and at least.
BROWSER_SECONDS_PER_SECOND, BROWSER_SECONDS_LEAST = 10, 60
# A shot that differs from the runner's by more than this on average (0-255 a channel) shows
# something else.
MOST_MEAN_DIFFERENCE = 6.0


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def script_seconds(text):
    seconds = 0.0
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if words and words[0] == "wait":
            seconds += float(words[1])
        elif words and words[0] == "frames":
            seconds += int(words[1]) / 60
    return seconds


@contextlib.contextmanager
def web_build_lock(source):
    """One test at a time builds and serves build/web, whoever else runs the tests."""
    os.makedirs(os.path.join(source, "build"), exist_ok=True)
    with open(os.path.join(source, "build", "web.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def build_web(source):
    started = time.monotonic()
    # The machine's cores, but not all of a large shared one.
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(min(os.cpu_count() or 2, 6))
    for step in (["cmake", "--preset", "web"],
                 ["cmake", "--build", "--preset", "web", "--parallel", jobs]):
        result = subprocess.run(step, cwd=source, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            print(result.stdout[-6000:])
            fail(" ".join(step) + " failed")
    print(f"web build: {time.monotonic() - started:.1f} s", flush=True)


def run_headless(runner, script, work):
    folder = os.path.join(work, "headless")
    data = os.path.join(folder, "data")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(data)
    result = subprocess.run([runner, "--script", script, "--data", data], cwd=folder,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=600)
    if result.returncode != 0:
        fail(f"velmora-headless exited with {result.returncode}: {result.stderr[-2000:]}")
    assets = os.path.join(os.path.dirname(runner), "..", "..", "assets")
    return result.stdout.splitlines(), folder, os.path.realpath(assets) + "/", data + "/"


def normalise(lines, assets, data):
    """Trace lines with each host's folder names replaced by the same words."""
    out = []
    for line in lines:
        if not TRACE_LINE.match(line):
            continue
        out.append(line.replace(assets, "<assets>/").replace(data, "<data>/"))
    return out


def compare_traces(headless, web):
    for number, (expected, got) in enumerate(zip(headless, web), 1):
        if expected != got:
            fail(f"trace line {number} differs:\n  velmora-headless: {expected}\n"
                 f"  the page:         {got}")
    if len(headless) != len(web):
        shorter = "the page's" if len(web) < len(headless) else "velmora-headless's"
        longer = headless if len(web) < len(headless) else web
        fail(f"{shorter} trace ends after {min(len(headless), len(web))} lines; the other goes "
             f"on with: {longer[min(len(headless), len(web))]}")


def pixels(path):
    width, height, rows = read_png(path)
    return width, height, b"".join(rows)


def check_screen(path, what):
    """The picture shows a screen: more than a handful of colours, none covering nearly all."""
    width, height, data = pixels(path)
    counts = {}
    for i in range(0, len(data), 4 * 7):  # every 7th pixel is plenty
        key = data[i:i + 3]
        counts[key] = counts.get(key, 0) + 1
    sampled = sum(counts.values())
    if len(counts) < 16 or max(counts.values()) > 0.9 * sampled:
        fail(f"{what} ({path}) is nearly one flat colour: {len(counts)} colours")
    return width, height


def mean_difference(a_path, b_path):
    aw, ah, a = pixels(a_path)
    bw, bh, b = pixels(b_path)
    if (aw, ah) != (bw, bh):
        fail(f"{b_path} is {bw} x {bh}, the runner's shot {aw} x {ah}")
    total = 0
    count = 0
    for i in range(0, len(a), 4 * 3):
        total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
        count += 3
    return total / count


# What the page's sound did: each effect file with its decoded length (null when the browser
# could not decode it), and the music's file and state.
SOUND_REPORT = """(async () => {
  const names = Object.keys(VelmoraAudio.buffers);
  const decoded = await Promise.all(names.map(name => VelmoraAudio.buffers[name]));
  return {effects: names.map((name, i) => [name, decoded[i] ? decoded[i].duration : null]),
          music: VelmoraAudio.musicPath, musicPlaying: !VelmoraAudio.music.paused,
          musicError: VelmoraAudio.music.error ? VelmoraAudio.music.error.code : 0};
})()"""


def check_sound(sound, headless_lines):
    played = sorted({m.group(1) for m in map(re.compile(r' audio effect-play "([^"]+)"').search,
                                             headless_lines) if m})
    decoded = {os.path.basename(name): length for name, length in sound["effects"]}
    for name in played:
        if name not in decoded:
            fail(f"the page never decoded the effect {name}")
        if not decoded[name]:
            fail(f"the browser cannot decode the effect {name}")
    if sound["musicError"]:
        fail(f"the browser cannot play the music {sound['music']} (error {sound['musicError']})")
    print(f"sound: {len(played)} effects decoded; music {os.path.basename(sound['music'])}"
          f"{' playing' if sound['musicPlaying'] else ''}")


def check_bad_script(browser, address):
    page = browser.open(address + "index.html?shots=keep&commands=" +
                        urllib.parse.quote("wait 0.1\nfly 3 4\n"))
    status = page.wait_for("window.velmora && window.velmora.shell.scriptStatus", 60)
    if status != 2:
        fail(f"a bad script line ended with status {status}, not 2")
    errors = [text for kind, text in page.console if kind == "error"]
    if not any("line 2" in text for text in errors):
        fail(f"the page did not name the bad line: {errors}")
    ran = [text for kind, text in page.console if kind == "log" and TRACE_LINE.match(text)]
    if ran:
        fail(f"the page ran a script with a bad line: {ran[0]}")


def check_storage(chromium, address):
    """Two scripts with the writable folder kept in one browser profile: the first switches the
    effects off on the main screen's panel, the second finds that in the settings store."""
    first = "wait 0.5\ntap 398 177\nwait 2\ntap 57 970\nwait 1.5\ntap 262 970\nwait 0.5\n"
    with tempfile.TemporaryDirectory(prefix="velmora-chromium-") as profile:
        for script in (first, "settings\n"):
            with Browser(chromium, profile) as browser:
                page = browser.open(address + "index.html?data=keep&commands=" +
                                    urllib.parse.quote(script))
                if page.wait_for("window.velmora && window.velmora.shell.scriptStatus", 60) != 0:
                    fail("a script with the kept writable folder failed")
                # The last flush's copy into IndexedDB ends before the browser closes.
                page.wait_for("(window.velmora.shell.dataMounted && !window.velmora.shell.syncing)"
                              " ? true : null", 30)
                lines = [text for kind, text in page.console if " settings " in text]
        if not lines or '"sound_UI":0' not in lines[-1]:
            fail("the second visit did not find the first one's settings: " +
                 (lines[-1] if lines else "no settings line"))


def replay_recording(script, runner, work, name):
    """velmora-headless's trace of a recording made on the page, with the command line its
    header gives, folder names set aside."""
    args = next((line[len("# args:"):].split() for line in script.splitlines()
                 if line.startswith("# args:")), None)
    if not args:
        fail(f"the recording names no command line for its replay: {script[:300]!r}")
    folder = os.path.join(work, name)
    data = os.path.join(folder, "data")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(data)
    path = os.path.join(folder, "session.script")
    with open(path, "w") as f:
        f.write(script)
    result = subprocess.run([runner, "--script", path, "--data", data] + args, cwd=folder,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=600)
    if result.returncode != 0:
        fail(f"velmora-headless did not replay the recording ({result.returncode}): "
             f"{result.stderr[-2000:]}")
    assets = os.path.realpath(os.path.join(os.path.dirname(runner), "..", "..", "assets")) + "/"
    return normalise(result.stdout.splitlines(), assets, data + "/")


def check_shells(options, chromium, address, web_dir, script_text, expected):
    runner = os.path.abspath(options.runner)

    def page_trace(lines):
        return normalise(lines, WEB_ASSETS, WEB_DATA)

    def replay(script, name):
        return replay_recording(script, runner, options.work, "device-" + name)

    started = time.monotonic()
    try:
        lines = shell_checks.check_devices(chromium, address, replay, compare_traces, page_trace)
        print(f"tablet and phone, upright and on their side: letterboxed 3:4, no scrolling; "
              f"touches and back replay to the page's {lines} trace lines "
              f"({time.monotonic() - started:.1f} s)", flush=True)
        started = time.monotonic()
        shell_checks.check_gate_and_gallery(chromium, address, options.work)
        print("gate and gallery: the card shows, no share before the gate, cancel shares "
              "nothing, the answer shares once; two pictures after two saves and a reload; "
              f"a wrong answer deletes nothing ({time.monotonic() - started:.1f} s)", flush=True)
        started = time.monotonic()
        figures = shell_checks.check_offline(chromium, options.source, web_dir, script_text,
                                             expected, page_trace, compare_traces)
    except (shell_checks.Failure, BrowserError) as failure:
        fail(str(failure))
    print("installable; offline the page starts and plays the script to the runner's trace "
          f"({time.monotonic() - started:.1f} s): " +
          ", ".join(f"{name} {value:.0f}" for name, value in figures.items()), flush=True)


def check_recording(browser, address, runner, work):
    """The player taps the canvas with the mouse; the recording, replayed by velmora-headless
    with the command line its header gives, prints what the page printed up to then."""
    page = browser.open(address + "index.html?record=1&trace")
    page.wait_for("(window.Module && Module.calledRun && window.velmora.trace.length) || null", 60)
    time.sleep(0.5)
    box = page.evaluate("(() => { const r = document.getElementById('canvas')"
                        ".getBoundingClientRect(); return {x: r.x, y: r.y, "
                        "width: r.width, height: r.height}; })()")
    # The main screen's settings button, then the panel's close button, in design points.
    for design_x, design_y in ((398, 177), (57, 970)):
        x = box["x"] + design_x / 768 * box["width"]
        y = box["y"] + (1024 - design_y) / 1024 * box["height"]
        for kind in ("mousePressed", "mouseReleased"):
            page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)
            time.sleep(0.1)
        time.sleep(1.0)
    # One evaluation: the recording and the trace end at the same frame.
    taken = page.evaluate("(() => ({script: window.velmora.recording(), "
                          "trace: window.velmora.trace.slice()}))()")
    script = taken["script"]
    if not script or "\ndown " not in script or "\nup " not in script:
        fail(f"the page recorded no touches: {script!r}")
    replayed = replay_recording(script, runner, work, "recorded")
    played = normalise(taken["trace"], WEB_ASSETS, WEB_DATA)
    if not any(" scene " in line for line in played[1:]) and len(played) < 10:
        fail("the recorded play printed too little to compare")
    compare_traces(replayed, played)
    return len(played)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the source tree (with CMakePresets.json)")
    parser.add_argument("--runner", required=True, help="velmora-headless")
    parser.add_argument("--work", required=True, help="a folder for the traces and shots")
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--when-asked", action="store_true",
                        help="skip (exit status 77) unless VELMORA_WEB_PAGE_TEST is 1")
    parser.add_argument("script")
    options = parser.parse_args()
    if options.when_asked and os.environ.get("VELMORA_WEB_PAGE_TEST") != "1":
        print("web.page: skipped; `ctest --preset web` runs it (it builds the web preset)")
        return 77

    chromium = find_chromium(os.environ.get("VELMORA_CHROMIUM"))
    if not chromium:
        fail("no chromium on PATH (scripts/setup installs it); VELMORA_CHROMIUM may name one")
    os.makedirs(options.work, exist_ok=True)
    with web_build_lock(options.source):
        check(options, chromium)


def check(options, chromium):
    web_dir = os.path.join(options.source, "build", "web")
    if not options.no_build:
        build_web(options.source)
    if not os.path.isfile(os.path.join(web_dir, "velmora.wasm")):
        fail(f"no page in {web_dir}: build the preset web")

    with open(options.script) as f:
        script_text = f.read()
    headless_lines, headless_dir, assets, data = run_headless(
        os.path.abspath(options.runner), os.path.abspath(options.script), options.work)
    expected = normalise(headless_lines, assets, data)

    server = subprocess.Popen([sys.executable, os.path.join(options.source, "hosts", "web",
                                                            "serve.py"),
                               "--port", "0", "--quiet", web_dir],
                              stdout=subprocess.PIPE, text=True)
    web_shots = os.path.join(options.work, "page")
    shutil.rmtree(web_shots, ignore_errors=True)
    os.makedirs(web_shots)
    try:
        address = server.stdout.readline().strip()
        if not address.startswith("http://127.0.0.1:"):
            fail("the page server did not start")
        url = (address + "index.html?shots=keep&commands=" +
               urllib.parse.quote(script_text))
        limit = max(BROWSER_SECONDS_LEAST, BROWSER_SECONDS_PER_SECOND * script_seconds(script_text))
        with tempfile.TemporaryDirectory(prefix="velmora-chromium-") as profile, \
                Browser(chromium, profile) as browser:
            started = time.monotonic()
            page = browser.open(url)
            try:
                status = page.wait_for("window.velmora && window.velmora.shell.scriptStatus",
                                       limit)
            except BrowserError as error:
                for kind, text in page.console[-15:]:
                    print(f"  console {kind}: {text}")
                fail(str(error))
            print(f"the page played the script in {time.monotonic() - started:.1f} s", flush=True)
            if status != 0:
                fail(f"the page's script ended with status {status}")
            if page.exceptions:
                fail("the page threw: " + page.exceptions[0])
            console_trace = [text for kind, text in page.console if kind == "log"]
            shots = page.evaluate("window.velmora.shots")
            box = page.evaluate("(() => { const r = document.getElementById('canvas')"
                                ".getBoundingClientRect(); return {x: r.x, y: r.y, "
                                "width: r.width, height: r.height}; })()")
            canvas_png = page.screenshot_png(box)
            sound = page.evaluate(SOUND_REPORT)
            check_bad_script(browser, address)
            recorded_lines = check_recording(browser, address, os.path.abspath(options.runner),
                                             options.work)
        check_storage(chromium, address)
        check_shells(options, chromium, address, web_dir, script_text, expected)
    finally:
        server.terminate()
        server.wait()

    with open(os.path.join(options.work, "headless.trace"), "w") as f:
        f.write("\n".join(headless_lines) + "\n")
    with open(os.path.join(options.work, "page.trace"), "w") as f:
        f.write("\n".join(console_trace) + "\n")
    compare_traces(expected, normalise(console_trace, WEB_ASSETS, WEB_DATA))
    check_sound(sound, headless_lines)

    import base64
    for name in sorted(shots):
        web_path = os.path.join(web_shots, os.path.basename(name))
        with open(web_path, "wb") as f:
            f.write(base64.b64decode(shots[name].split(",", 1)[1]))
        check_screen(web_path, f"the page's shot {name}")
        difference = mean_difference(os.path.join(headless_dir, name), web_path)
        print(f"shot {name}: mean difference from the runner's {difference:.2f}")
        if difference > MOST_MEAN_DIFFERENCE:
            fail(f"the page's shot {name} differs from the runner's by {difference:.1f} on "
                 f"average (at most {MOST_MEAN_DIFFERENCE})")
    canvas_path = os.path.join(options.work, "canvas.png")
    with open(canvas_path, "wb") as f:
        f.write(canvas_png)
    check_screen(canvas_path, "the browser's screenshot of the canvas")
    print(f"{len(expected)} trace lines match; {len(shots)} shots and the canvas show the screen;"
          " a bad line stops the script; the settings store lasts from one visit to the next;"
          f" a recorded session replays to the page's {recorded_lines} trace lines")


if __name__ == "__main__":
    sys.exit(main())
