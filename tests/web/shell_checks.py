"""What the page does around the game, in headless Chromium (used by check_web.py, on its one
build and server):

  - installable: the browser reads the manifest and reports no installability errors;
  - offline: after one visit online the server is stopped, and the page reloaded starts and
    plays a script (the main screen and an activity) to the trace velmora-headless prints;
  - a tablet (768 x 1024) and a phone (390 x 844), each upright and on its side: the 3:4
    game area letterboxed with no scrolling, zoom, selection or long-press menu, touches and
    the browser's back reach the game as the runner's script (the recording replays to the
    page's trace);
  - the grown-up's gate and the gallery: a picture saved on the main screen shows the card
    and goes into the gallery; its share waits for the gate, a cancel shares nothing, the
    right answer shares once; two pictures are in the gallery after two saves and after a
    reload; deleting one waits for the gate (a wrong answer deletes nothing).
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse

from browser import Browser, BrowserError  # noqa: E402

DEVICES = [  # name, CSS width, CSS height
    ("tablet", 768, 1024), ("tablet on its side", 1024, 768),
    ("phone", 390, 844), ("phone on its side", 844, 390),
]
NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
# The main screen: the splash's play, the panel's opener, the panel's camera (design points).
SPLASH_PLAY, PANEL_OPEN, CAMERA = (398, 177), (57, 970), (364, 970)


class Failure(Exception):
    pass


def emulate(width, height):
    def setup(page):
        portrait = height >= width
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=True,
                  screenOrientation={"type": "portraitPrimary" if portrait else
                                     "landscapePrimary", "angle": 0 if portrait else 90})
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Browser.setDownloadBehavior", behavior="deny")
    return setup


def canvas_box(page):
    return page.evaluate("(() => { const r = document.getElementById('canvas')"
                         ".getBoundingClientRect(); return {x: r.x, y: r.y, "
                         "width: r.width, height: r.height}; })()")


def design_point(box, point):
    x, y = point
    return (box["x"] + x / 768 * box["width"], box["y"] + (1024 - y) / 1024 * box["height"])


def touch_tap(page, x, y):
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    time.sleep(0.08)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def tap_element(page, selector):
    box = page.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                        ".getBoundingClientRect(); return [r.x + r.width / 2, "
                        "r.y + r.height / 2]; })()")
    touch_tap(page, *box)


def wait_started(page):
    page.wait_for("(window.Module && Module.calledRun && window.velmora.trace.length) || null", 90)


def check_installable(page):
    """The first visit's page: its manifest read without errors, nothing stopping installing."""
    page.wait_for("navigator.serviceWorker.ready.then(() => true)", 60)
    manifest = page.call("Page.getAppManifest")
    if manifest.get("errors"):
        raise Failure(f"the manifest has errors: {manifest['errors']}")
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    if errors:
        raise Failure("the browser would not install the page: " +
                      "; ".join(e.get("errorId", "?") for e in errors))


def serve(source, folder):
    server = subprocess.Popen([sys.executable, os.path.join(source, "hosts", "web", "serve.py"),
                               "--port", "0", "--quiet", folder], stdout=subprocess.PIPE,
                              text=True)
    return server, server.stdout.readline().strip()


def stop(server):
    if server.poll() is None:
        server.terminate()
        server.wait()


CACHED = """(async () => {
    const names = (await caches.keys()).filter(name => name.startsWith('velmora-'));
    if (names.length !== 1) return null;
    const kept = await (await caches.open(names[0])).keys();
    return kept.length >= 10 ? names[0] : null; })()"""


def check_offline(chromium, source, web_dir, script_text, expected, normalise, compare):
    """Online once (the page's files cached), then the server stopped: the page reloads,
    starts, and plays the script to velmora-headless's trace. Returns the figures."""
    figures = {}
    server, address = serve(source, web_dir)
    try:
        with tempfile.TemporaryDirectory(prefix="velmora-chromium-") as profile, \
                Browser(chromium, profile) as browser:
            page = browser.open(address + "index.html?trace")
            wait_started(page)
            check_installable(page)
            figures["first frame online (ms)"] = page.wait_for(
                "window.velmora.shell.firstFrameMs", 60)
            figures["sent (bytes)"] = page.evaluate(
                "performance.getEntriesByType('navigation').concat("
                "performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0)")
            page.wait_for(CACHED, 60)
            stop(server)
            page.call("Page.navigate", url=address + "index.html?trace")
            time.sleep(0.5)
            wait_started(page)
            figures["first frame offline (ms)"] = page.wait_for(
                "window.velmora.shell.firstFrameMs", 60)
            page.call("Page.navigate", url=address + "index.html?shots=keep&commands=" +
                      urllib.parse.quote(script_text))
            time.sleep(0.5)
            status = page.wait_for("window.velmora && window.velmora.shell.scriptStatus", 300)
            if status != 0:
                raise Failure(f"offline, the script ended with status {status}")
            compare(expected, normalise(page.evaluate("window.velmora.trace")))
    finally:
        stop(server)
    return figures


LAYOUT = """(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  const body = getComputedStyle(document.body);
  return {x: r.x, y: r.y, width: r.width, height: r.height,
          innerWidth: innerWidth, innerHeight: innerHeight,
          scrollWidth: document.scrollingElement.scrollWidth,
          scrollHeight: document.scrollingElement.scrollHeight,
          userSelect: body.userSelect || body.webkitUserSelect, touchAction: body.touchAction,
          callout: body.webkitTouchCallout || 'none',
          zoomable: !/user-scalable=no/.test(document.querySelector('meta[name=viewport]').content)};
})()"""


def check_layout(page, name):
    got = page.evaluate(LAYOUT)
    if abs(got["width"] * 4 - got["height"] * 3) > 6:
        raise Failure(f"{name}: the game area is {got['width']} x {got['height']}, not 3:4")
    fills_width = abs(got["width"] - got["innerWidth"]) <= 1
    fills_height = abs(got["height"] - got["innerHeight"]) <= 1
    if not (fills_width or fills_height):
        raise Failure(f"{name}: the game area {got['width']} x {got['height']} fills neither side "
                      f"of the {got['innerWidth']} x {got['innerHeight']} window")
    centred = (abs(2 * got["x"] + got["width"] - got["innerWidth"]) <= 2 and
               abs(2 * got["y"] + got["height"] - got["innerHeight"]) <= 2)
    if not centred:
        raise Failure(f"{name}: the game area is not centred: {got}")
    if got["scrollWidth"] > got["innerWidth"] or got["scrollHeight"] > got["innerHeight"]:
        raise Failure(f"{name}: the page scrolls: {got}")
    if got["userSelect"] != "none" or got["touchAction"] != "none" or got["zoomable"] or \
            got["callout"] != "none":
        raise Failure(f"{name}: the page can be selected, zoomed or panned: {got}")
    return got


def check_devices(chromium, address, replay, compare, normalise):
    """Touches on each emulated device, recorded; the replay's trace is the page's."""
    lines = 0
    # A new profile for each: the player's settings kept by one would change the next's trace.
    for name, width, height in DEVICES:
        with tempfile.TemporaryDirectory(prefix="velmora-chromium-") as profile, \
                Browser(chromium, profile) as browser:
            page = browser.open(address + "index.html?record=1&trace", emulate(width, height))
            wait_started(page)
            time.sleep(0.5)
            box = check_layout(page, name)
            touch_tap(page, *design_point(box, SPLASH_PLAY))
            time.sleep(1.5)
            touch_tap(page, *design_point(box, PANEL_OPEN))
            time.sleep(1.0)
            # The browser's back gesture is the phone's back key.
            page.evaluate("history.back()")
            time.sleep(0.8)
            taken = page.evaluate("(() => ({script: window.velmora.recording(), "
                                  "trace: window.velmora.trace.slice()}))()")
        script = taken["script"] or ""
        if "\ndown " not in script or "\nback" not in script:
            raise Failure(f"{name}: the touches or the back did not reach the game: "
                          f"{script[-400:]!r}")
        played = normalise(taken["trace"])
        if not any(" scene MainScreen" in line for line in played):
            raise Failure(f"{name}: the touch on play did not open the main screen")
        compare(replay(script, name.replace(" ", "-")), played)
        lines += len(played)
    return lines


def gate_question(page):
    page.wait_for("document.getElementById('gate').hidden ? null : true", 10)
    text = page.evaluate("document.getElementById('gate-question').textContent")
    match = re.match(r"What is (\w+) plus (\w+)\?", text)
    if not match:
        raise Failure(f"the gate asks {text!r}")
    return NUMBERS.index(match.group(1)) + NUMBERS.index(match.group(2))


def answer_gate(page, number):
    for digit in str(number):
        tap_element(page, f"#gate-keys button:nth-child({(int(digit) + 9) % 10 + 1})")
        time.sleep(0.05)
    page.wait_for("document.getElementById('gate').hidden ? true : null", 5)


def shares(page):
    return page.evaluate("window.velmora.shell.shares.length")


def sharing_done(page):
    return sum(1 for line in page.evaluate("window.velmora.trace") if "log Sharing Done" in line)


GALLERY_COUNT = """new Promise((resolve, reject) => {
  const request = indexedDB.open('velmora-gallery');
  request.onsuccess = () => {
    const db = request.result;
    if (!db.objectStoreNames.contains('pictures')) { resolve(0); return; }
    const count = db.transaction('pictures').objectStore('pictures').count();
    count.onsuccess = () => resolve(count.result);
    count.onerror = () => reject(count.error);
  };
  request.onerror = () => reject(request.error);
})"""


def take_picture(page, box, first):
    if first:
        touch_tap(page, *design_point(box, SPLASH_PLAY))
        time.sleep(2.0)
        touch_tap(page, *design_point(box, PANEL_OPEN))
        time.sleep(1.3)
    touch_tap(page, *design_point(box, CAMERA))


def check_gate_and_gallery(chromium, address, work):
    """On a phone, by touch: two pictures from the main screen's camera, each share behind the
    gate; the gallery holds both, after a reload too."""
    with tempfile.TemporaryDirectory(prefix="velmora-chromium-") as profile, \
            Browser(chromium, profile) as browser:
        page = browser.open(address + "index.html?trace", emulate(390, 844))
        wait_started(page)
        time.sleep(0.5)
        box = canvas_box(page)

        take_picture(page, box, True)
        page.wait_for("document.getElementById('card').hidden ? null : true", 10)
        time.sleep(0.3)
        card = page.evaluate("(() => { const c = document.getElementById('card'); "
                             "const i = document.getElementById('card-picture'); return {"
                             "text: c.textContent.trim(), events: getComputedStyle(c).pointerEvents,"
                             " picture: i.complete ? i.naturalWidth : -1}; })()")
        if card["text"] != "saved" or card["events"] != "none" or card["picture"] <= 0:
            raise Failure(f"the card does not show the saved picture: {card}")
        with open(os.path.join(work, "phone-card-and-gate.png"), "wb") as f:
            f.write(page.screenshot_png())
        gate_question(page)
        time.sleep(0.5)
        if shares(page) or sharing_done(page):
            raise Failure("the picture was shared before the gate was passed")
        tap_element(page, "#gate-cancel")
        page.wait_for("document.getElementById('gate').hidden ? true : null", 5)
        time.sleep(0.5)
        if shares(page) or sharing_done(page):
            raise Failure("a cancelled gate shared the picture")

        time.sleep(2.0)  # the camera is locked for 2 s after a picture
        take_picture(page, box, False)
        answer_gate(page, gate_question(page))
        page.wait_for("window.velmora.shell.shares.length || null", 10)
        time.sleep(0.5)
        if shares(page) != 1 or sharing_done(page) != 1:
            raise Failure(f"the gate passed: {shares(page)} shares, {sharing_done(page)} "
                          "'Sharing Done' in the trace (one each wanted)")
        page.wait_for("window.velmora.shell.kept >= 2 || null", 10)
        if page.evaluate(GALLERY_COUNT) != 2:
            raise Failure(f"the gallery holds {page.evaluate(GALLERY_COUNT)} pictures after two")

        page.call("Page.reload")
        time.sleep(0.5)
        wait_started(page)
        if page.evaluate(GALLERY_COUNT) != 2:
            raise Failure(f"after a reload the gallery holds {page.evaluate(GALLERY_COUNT)}")
        tap_element(page, "#gallery-button")
        page.wait_for("document.querySelectorAll('#gallery-grid img').length === 2 && "
                      "[...document.querySelectorAll('#gallery-grid img')].every(i => "
                      "i.complete && i.naturalWidth > 0) || null", 10)
        with open(os.path.join(work, "phone-gallery.png"), "wb") as f:
            f.write(page.screenshot_png())
        tap_element(page, "#gallery-grid .thumbnail")
        page.wait_for("(!document.getElementById('viewer').hidden && "
                      "document.getElementById('viewer-picture').complete) || null", 10)
        time.sleep(0.2)
        with open(os.path.join(work, "phone-picture.png"), "wb") as f:
            f.write(page.screenshot_png())
        tap_element(page, "#viewer-delete")
        wrong = gate_question(page) + 1
        answer_gate(page, wrong)
        time.sleep(0.3)
        if page.evaluate(GALLERY_COUNT) != 2:
            raise Failure("a wrong answer at the gate deleted a picture")
        tap_element(page, "#viewer-delete")
        answer_gate(page, gate_question(page))
        page.wait_for(GALLERY_COUNT.replace("resolve(count.result)",
                                            "resolve(count.result === 1 ? 1 : null)"), 10)
        if page.exceptions:
            raise Failure("the page threw: " + page.exceptions[0])
