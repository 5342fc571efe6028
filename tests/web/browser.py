"""Headless Chromium driven over its DevTools protocol on a pipe (standard library only).

    with Browser(chromium_path, profile_dir) as browser:
        page = browser.open(url)           # a new tab, its console collected
        page.evaluate("1 + 1")             # -> 2
        page.screenshot_png(clip)          # -> PNG bytes

Chromium is started with the flags a test wants on a machine without a GPU or a network:
headless (WebGL then runs on the CPU), no first-run, background networking, component
updates or sync, and a new empty profile. --no-sandbox only when running as root, where Chromium refuses to
start otherwise.
"""
import base64
import fcntl
import json
import os
import queue
import subprocess
import threading
import time


class BrowserError(Exception):
    pass


def find_chromium(setting=None):
    """The browser from a setting (a path or a name on PATH), else chromium on PATH."""
    import shutil
    for candidate in ([setting] if setting else []) + ["chromium", "chromium-browser"]:
        found = shutil.which(candidate)
        if found:
            return found
    return None


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.console = []     # (type, text) in the order the page wrote them
        self.exceptions = []  # uncaught exceptions' descriptions

    def call(self, method, timeout=30, **params):
        return self.browser.call(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        """Polls until the expression is neither null nor undefined; its value."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = self.evaluate(expression)
            if value is not None:
                return value
            if self.exceptions:
                raise BrowserError("the page threw: " + self.exceptions[0])
            time.sleep(0.1)
        raise BrowserError(f"no answer to {expression} within {timeout} s")

    def screenshot_png(self, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        return base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", "")))
                            for arg in params.get("args", []))
            self.console.append((params.get("type", "log"), text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            exception = details.get("exception", {})
            self.exceptions.append(exception.get("description") or details.get("text", "?"))


class Browser:
    def __init__(self, chromium, profile_dir, window=(900, 1200)):
        self.chromium = chromium
        self.profile_dir = profile_dir
        self.window = window
        self.process = None
        self.next_id = 0
        self.replies = {}
        self.reply_ready = threading.Condition()
        self.pages = {}
        self.closed = False

    def __enter__(self):
        commands_read, self.commands = os.pipe()
        self.replies_pipe, replies_write = os.pipe()
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-default-browser-check", "--disable-extensions",
            # A script plays sound without a player's first touch; nobody listens.
            "--autoplay-policy=no-user-gesture-required", "--mute-audio",
            f"--window-size={self.window[0]},{self.window[1]}",
            f"--user-data-dir={self.profile_dir}",
            "--remote-debugging-pipe", "about:blank",
        ]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")

        def on_pipe_fds():
            # The protocol's pipe: Chromium reads commands on fd 3 and writes on fd 4.
            read = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 10)
            write = fcntl.fcntl(replies_write, fcntl.F_DUPFD, 10)
            os.dup2(read, 3)
            os.dup2(write, 4)

        self.process = subprocess.Popen(
            [self.chromium] + flags, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, pass_fds=(3, 4), preexec_fn=on_pipe_fds)
        os.close(commands_read)
        os.close(replies_write)
        self.stderr_tail = []
        threading.Thread(target=self._read_replies, daemon=True).start()
        threading.Thread(target=self._read_stderr, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if not self.process or self.closed:
            return
        self.closed = True
        try:
            self.call("Browser.close", {}, timeout=5)
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)

    def _read_stderr(self):
        for line in self.process.stderr:
            self.stderr_tail = (self.stderr_tail + [line.decode(errors="replace").rstrip()])[-20:]

    def _read_replies(self):
        pending = b""
        while True:
            chunk = os.read(self.replies_pipe, 1 << 16)
            if not chunk:
                break
            pending += chunk
            while b"\0" in pending:
                message, pending = pending.split(b"\0", 1)
                self._dispatch(json.loads(message))
        with self.reply_ready:
            self.closed = True
            self.reply_ready.notify_all()

    def _dispatch(self, message):
        if "id" in message:
            with self.reply_ready:
                self.replies[message["id"]] = message
                self.reply_ready.notify_all()
            return
        page = self.pages.get(message.get("sessionId"))
        if page:
            page._event(message.get("method"), message.get("params", {}))

    def call(self, method, params, session=None, timeout=30):
        with self.reply_ready:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        try:
            os.write(self.commands, json.dumps(message).encode() + b"\0")
        except OSError as error:
            raise BrowserError(f"{method}: the browser is gone ({error})")
        end = time.monotonic() + timeout
        with self.reply_ready:
            while ident not in self.replies:
                left = end - time.monotonic()
                if left <= 0 or (self.closed and method != "Browser.close"):
                    raise BrowserError(f"{method}: no reply" + self._why())
                self.reply_ready.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def _why(self):
        return ("; the browser said: " + " | ".join(self.stderr_tail[-5:])) if self.stderr_tail else ""

    def open(self, url, setup=None):
        """A new tab at `url`; `setup(page)` runs first (an emulated device, say)."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})[
            "sessionId"]
        page = Page(self, session)
        self.pages[session] = page
        page.call("Runtime.enable")
        page.call("Page.enable")
        if setup:
            setup(page)
        page.call("Page.navigate", url=url)
        return page
