"""A small client of the DevTools protocol for Debian's headless Chromium: starts the browser with a
fresh profile, opens pages at a viewport size and pixel ratio, runs script in them, sends mouse,
touch and keyboard input, and collects what a page logs as errors.

Every wait has a deadline and polls: nothing here sleeps a fixed time before reading.
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket  # Debian's python3-websocket


class DevToolsError(Exception):
    """The browser or a page did not do what was asked; the message says what and where."""


def wait_until(condition, timeout, what, interval=0.05):
    """Calls condition() until it answers something true, and returns that; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DevToolsError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Browser:
    """One headless Chromium with its own profile, spoken to over one WebSocket."""

    def __init__(self, executable="/usr/bin/chromium", timeout=60):
        self.profile = tempfile.mkdtemp(prefix="brum-chromium-")
        args = [executable, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--disable-default-apps", "--mute-audio",
                # Tabs in the background keep their timers: two games play side by side.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank"]
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def port():
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium exited with {self.process.returncode}")
            try:
                with open(port_file) as f:
                    lines = f.read().split("\n")
                return lines if len(lines) >= 2 and lines[1] else None
            except FileNotFoundError:
                return None

        number, path = wait_until(port, timeout, "chromium's DevTools port")[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{number}{path}", timeout=timeout,
                                                  suppress_origin=True, skip_utf8_validation=True)
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:  # the browser may already be gone; the process is ended below either way
            pass
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            self.socket.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                reply = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException as exc:
                raise DevToolsError(f"{method}: no answer in {timeout} s") from exc
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def pump(self):
        """Takes the events the browser has sent meanwhile."""
        self.socket.settimeout(0.01)
        while True:
            try:
                reply = json.loads(self.socket.recv())
            except (websocket.WebSocketTimeoutException, BlockingIOError):
                return
            if "method" in reply:
                self.events.append(reply)

    def new_page(self, width, height, ratio=1.0, mobile=False, touch=False):
        target = self.call("Target.createTarget", {"url": "about:blank", "newWindow": True})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height, ratio, mobile, touch)


class Page:
    """One tab, its viewport emulated at a size and devicePixelRatio."""

    def __init__(self, browser, target, session, width, height, ratio, mobile, touch):
        self.browser = browser
        self.target = target
        self.session = session
        self.width, self.height, self.ratio = width, height, ratio
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        if touch:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.call("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def before_scripts(self, source):
        """Runs `source` in every document of the page before its own scripts (to take away what a
        browser may lack or refuse)."""
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"script failed: {text}\n{expression[:200]}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        return wait_until(lambda: self.evaluate(expression), timeout, what)

    def errors(self):
        """What the page logged as errors so far: console errors, uncaught exceptions, log entries."""
        self.browser.pump()
        found = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                found.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append(details.get("exception", {}).get("description") or details.get("text"))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                found.append(params["entry"].get("text", ""))
        return found

    # --- Input, in CSS pixels of the viewport.

    def mouse(self, kind, x, y, clicks=1):
        self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                               "buttons": 1 if kind == "mousePressed" else 0,
                                               "clickCount": clicks})

    def click(self, x, y, clicks=1):
        self.mouse("mouseMoved", x, y)
        for n in range(1, clicks + 1):
            self.mouse("mousePressed", x, y, n)
            self.mouse("mouseReleased", x, y, n)

    def tap(self, x, y):
        point = [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, key, code, virtual):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": virtual})

    def insert_text(self, text):
        """Text as an input method or an on-screen keyboard gives it: into the focused element."""
        self.call("Input.insertText", {"text": text})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})
