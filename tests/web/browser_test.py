#!/usr/bin/python3
"""Plays the browser build in headless chromium and checks it as a player would: the home
screen draws as the desktop's does, taps open the menu and a battle, two fingers steer and
fire at once, a won level stays won over a reload, a desktop recording replays to the same
state, a map code's link opens its battle, and phone-shaped pages lay out right. Prints the page's figures at the end.

    tests/web/browser_test.py --page build-web --native build-test/tank-bastion

Runs the server, the driver and the browser in a network namespace of their own (loopback
only) when it can make one."""
import argparse
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []
passed = []
figures = {}


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    (passed if ok else failures).append(what)
    return ok


def read_png(data):
    """RGB rows of an 8-bit, non-interlaced PNG (what chromium and SDL_image write)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return rows


def mean_difference(a, b, step=4):
    """Mean per-channel difference of two same-sized pictures, sampled every few pixels."""
    total, n = 0, 0
    for y in range(0, min(len(a), len(b)), step):
        for x in range(0, min(len(a[0]), len(b[0])), step):
            total += sum(abs(p - q) for p, q in zip(a[y][x], b[y][x]))
            n += 3
    return total / max(n, 1)


class Page:
    def __init__(self, base, width=1280, height=720, dpr=1.0, mobile=False, profile=None,
                 flags=()):
        opts = webdriver.ChromeOptions()
        opts.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--ignore-gpu-blocklist", "--disable-background-networking",
                     "--disable-component-update", "--no-first-run", "--disable-sync",
                     "--autoplay-policy=user-gesture-required",
                     f"--window-size={width},{height}", *flags):
            opts.add_argument(flag)
        # What the page writes to the console, errors included, for console_errors().
        opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.profile = profile or tempfile.mkdtemp(prefix="tb-web-profile-")
        opts.add_argument(f"--user-data-dir={self.profile}")
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
        self.base = base
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=dpr, mobile=mobile)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def cdp(self, cmd, **params):
        return self.driver.execute_cdp_cmd(cmd, params)

    def open(self, query=""):
        self.driver.get(self.base + "index.html" + query)

    def js(self, script):
        return self.driver.execute_script(script)

    def wait(self, script, seconds=60, what="condition"):
        end = time.time() + seconds
        while time.time() < end:
            # While the page loads, the game's hooks are not there yet.
            value = self.js("try { return " + script + "; } catch (e) { return null; }")
            if value:
                return value
            time.sleep(0.05)
        check(False, f"waited {seconds} s for {what}")
        return None

    def until(self, test, seconds, what):
        """test()'s first true value within some seconds; a failed check after them."""
        end = time.time() + seconds
        while time.time() < end:
            value = test()
            if value:
                return value
            time.sleep(0.05)
        check(False, f"waited {seconds} s for {what}")
        return None

    def frames(self, n=2):
        """Waits until the game has run n more frames, however slowly the page runs."""
        start = self.state().get("frames", 0)
        self.wait(f"JSON.parse(UTF8ToString(Module._tb_web_state())).frames >= {start + n}",
                  30, f"{n} frames to run")

    def watch(self, condition, seconds=5):
        """Whether the page's state meets a condition (JavaScript over `s`, the state) at any
        animation frame within some seconds: for what lasts a few frames only."""
        return self.js("""return new Promise(function (done) {
            var end = performance.now() + %d;
            function look() {
              var s = JSON.parse(UTF8ToString(Module._tb_web_state()));
              if (%s) done(true);
              else if (performance.now() > end) done(false);
              else requestAnimationFrame(look);
            }
            look(); })""" % (seconds * 1000, condition))

    def state(self):
        return json.loads(self.js("return UTF8ToString(Module._tb_web_state())"))

    def _point(self, fn, arg):
        """CSS pixels of a UI object's centre from the game's screen pixels."""
        return self.js(f"""
          var out = Module._malloc(16);
          var found = Module.{fn}({arg}, out);
          var v = [HEAPF32[out >> 2], HEAPF32[(out >> 2) + 1], HEAPF32[(out >> 2) + 2],
                   HEAPF32[(out >> 2) + 3]];
          Module._free(out);
          if (!found) return null;
          var c = Module.canvas, screen = JSON.parse(UTF8ToString(Module._tb_web_state())).screen;
          var s = c.clientWidth / screen[0];
          return [v[0] * s, v[1] * s, v[2], v[3]];""")

    def find(self, path):
        arg = ("(function () { var n = lengthBytesUTF8(%s) + 1, p = Module._malloc(n);"
               " stringToUTF8(%s, p, n); return p; })()") % (json.dumps(path), json.dumps(path))
        return self._point("_tb_web_find", arg)

    def level(self, n, seconds=10):
        """Level n's button once the level pages show it (they slide in), or None."""
        end = time.time() + seconds
        while True:
            at = self._point("_tb_web_level", str(n))
            if at is not None or time.time() > end:
                return at
            time.sleep(0.05)

    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])

    def picture(self, path):
        """The picture a UI image shows ("" for none), or None when there is no such object."""
        if self.find(path) is None:
            return None
        return self.js("var n = lengthBytesUTF8(%s) + 1, p = Module._malloc(n);"
                       " stringToUTF8(%s, p, n); var r = UTF8ToString(Module._tb_web_picture(p));"
                       " Module._free(p); return r;" % (json.dumps(path), json.dumps(path)))

    def tap(self, at):
        self.touch("touchStart", [(0, at[:2])])
        time.sleep(0.1)
        self.touch("touchEnd", [])
        time.sleep(0.2)

    def screenshot(self):
        return read_png(self.driver.get_screenshot_as_png())

    def console_errors(self):
        """The console's error lines since the last call (the page's own and the browser's,
        such as a file that did not load)."""
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def buttons(self):
        """Every button the game offers now: path, centre and rectangle in CSS pixels."""
        return self.js("""
          var c = Module.canvas, screen = JSON.parse(UTF8ToString(Module._tb_web_state())).screen;
          var s = c.clientWidth / screen[0];
          return JSON.parse(UTF8ToString(Module._tb_web_buttons())).map(function (b) {
            return { path: b.path, x: b.x * s, y: b.y * s,
                     rect: b.rect.map(function (v) { return v * s; }) }; });""")

    def covered_buttons(self):
        """The buttons whose centre some element of the page's own lies over."""
        return [b["path"] for b in self.buttons()
                if self.js(f"var e = document.elementFromPoint({b['x']}, {b['y']});"
                           " return e ? e.id : null") != "canvas"]

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


# As a browser that lets sound start only after a gesture, whatever headless chromium's own
# policy: every new audio context is held until the page resumes it.
HELD_SOUND = """(function () {
  var Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  function Held(options) { var c = new Real(options); c.suspend(); return c; }
  Held.prototype = Real.prototype;
  window.AudioContext = window.webkitAudioContext = Held;
})();"""


def test_home_and_menus(base, native, work):
    page = Page(base)
    try:
        page.cdp("Page.addScriptToEvaluateOnNewDocument", source=HELD_SOUND)
        page.open("?seed=1")
        page.wait("tbTest.firstFrameMs !== null", what="the first frame")
        load_ms = page.js("return tbTest.firstFrameMs")
        figures["load to first home frame (ms)"] = round(load_ms)
        check(page.state().get("scene") == "Home", "the page opens on the home screen")
        time.sleep(1.0)
        # The desktop's software renderer draws the same home screen at the same size.
        shot = os.path.join(work, "home.png")
        subprocess.run([native, "--headless", "--seed", "1", "--frames", "60",
                        "--data-dir", os.path.join(work, "native-home"),
                        "--screenshot", shot], check=True, capture_output=True)
        with open(shot, "rb") as f:
            want = read_png(f.read())
        got = page.screenshot()
        diff = mean_difference(got, want)
        figures["home screen vs desktop, mean channel difference (0-255)"] = round(diff, 1)
        check(len(got) == 720 and len(got[0]) == 1280, "the canvas fills a 1280 x 720 page")
        check(diff < 12, f"the home screen draws as the desktop's ({diff:.1f} mean difference)")

        # Before any gesture the browser holds the sound back: the game plays on, silent.
        audio = "Module.SDL2 && Module.SDL2.audioContext"
        page.wait(f"!!({audio})", 30, "the game to open its sound")
        page.wait(f"{audio}.state === 'suspended'", 10, "the sound to be held")
        clock = page.js(f"return {audio}.currentTime")
        frames = page.state()["frames"]
        page.wait(f"JSON.parse(UTF8ToString(Module._tb_web_state())).frames > {frames + 20}",
                  10, "frames to run before the first touch")
        check(page.js(f"return {audio}.state") == "suspended" and
              page.js(f"return {audio}.currentTime") == clock,
              "before the first touch the sound is held while the game plays on")
        check(not [l for l in page.js("return tbTest.log") if l.startswith("audio:")],
              "the sound opened without complaint before the first touch")

        play = page.find("Canvas/Play")
        check(play is not None and play[2] == 1, "the home screen's PLAY is there")
        page.tap(play)
        # The tap is the gesture that lets the sound play: the clock of the sound runs.
        started = page.wait(f"{audio}.state === 'running' && {audio}.currentTime", 10,
                            "the sound to start after the first touch")
        check(bool(started) and page.wait(f"{audio}.currentTime > {started or 0} + 0.1", 10,
                                          "the sound's clock to run"),
              "after the first touch the sound plays")
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).scene === 'State'",
                  what="the menus after PLAY")
        page.tap(page.find("Canvas/MainMenu/Play"))
        time.sleep(0.5)
        one, two = page.level(1), page.level(2)
        check(one is not None and one[3] == 1, "level 1 is open on a fresh start")
        check(two is not None and two[3] == 0, "level 2 is locked on a fresh start")
        page.tap(one)
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                  "the curtain to open on level 1")
        check(page.state().get("scene") == "GameScene", "a tap on level 1 starts its battle")

        # Two fingers: one drags the stick up and holds it, the other taps fire.
        before = page.state()["player"]
        stick = (120, 600)
        fire = (1180, 620)
        page.touch("touchStart", [(0, stick)])
        for k in range(1, 8):
            page.touch("touchMove", [(0, (stick[0], stick[1] - 10 * k))])
            time.sleep(0.03)
        time.sleep(0.8)
        page.touch("touchStart", [(0, (stick[0], stick[1] - 70)), (1, fire)])
        # The shot is in flight for a few frames only, and a loaded machine may run the
        # page's frames late: watch for it rather than look once.
        fired = page.state()["player"]
        deadline = time.time() + 2
        while fired["NumBullet"] == before["NumBullet"] and time.time() < deadline:
            time.sleep(0.01)
            fired = page.state()["player"]
        page.touch("touchEnd", [(0, (stick[0], stick[1] - 70))])
        time.sleep(0.6)
        moved = page.state()["player"]
        page.touch("touchEnd", [])
        check(moved["y"] > before["y"], f"the stick drives the tank up ({before['y']} -> {moved['y']})")
        check(fired["NumBullet"] != before["NumBullet"],
              f"a second finger fires while the first holds the stick "
              f"(bullets {before['NumBullet']} -> {fired['NumBullet']})")

        # Frame time with drawing, as the page runs it.
        t = page.js("""return new Promise(function (done) {
            var n = 0, start = performance.now();
            function f() { if (++n < 120) requestAnimationFrame(f);
                           else done((performance.now() - start) / n); }
            requestAnimationFrame(f); })""")
        figures["animation frame interval in a battle at 1280x720 (ms)"] = round(t, 2)

        # A gamepad as the browser reports one: SDL reads it through navigator.getGamepads()
        # and hears of it from the gamepadconnected event.
        page.js("""
          var pad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard',
                      timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: [] };
          for (var i = 0; i < 17; i++) pad.buttons.push({ pressed: false, touched: false, value: 0 });
          window.tbPad = pad;
          window.tbPadSet = function (axis, value, button, down) {
            if (axis !== null) pad.axes[axis] = value;
            if (button !== null) pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
            pad.timestamp = performance.now();
          };
          navigator.getGamepads = function () { return [pad]; };
          var e = new Event('gamepadconnected');
          e.gamepad = pad;
          window.dispatchEvent(e);""")
        check(bool(page.wait("tbTest.log.some(function (l) { return l.indexOf('gamepad: ') >= 0; })",
                             10, "the game to open the gamepad")), "the game opens a gamepad")
        before = page.state()["player"]
        # A stick's travel as the browser samples it, not a jump from rest to the end: SDL
        # takes an axis's first reading for its resting place.
        for value in (0.3, 0.6, 1):
            page.js(f"tbPadSet(1, {value}, null, false)")  # the left stick down
            page.frames()
        moved = page.watch(f"s.player.y < {before['y']} - 0.2")
        page.js("tbPadSet(1, 0, null, false)")
        check(moved, f"the gamepad's stick drives the tank (y from {before['y']})")
        page.wait("(function (p) { return p.NumBullet === p.MaxNumBullet; })("
                  "JSON.parse(UTF8ToString(Module._tb_web_state())).player)", 5, "the gun to reload")
        before = page.state()["player"]
        page.js("tbPadSet(null, 0, 0, true)")  # the south face button
        fired = page.watch(f"s.player.NumBullet < {before['NumBullet']}")
        page.js("tbPadSet(null, 0, 0, false)")
        check(fired, "the gamepad's face button fires")
        check(not page.js("return tbTest.errors.length"), "no errors on the page")
        errors = page.console_errors()
        check(not errors, f"a whole session logs no console error ({errors[:3]})")
    finally:
        page.close()

SCENE = "JSON.parse(UTF8ToString(Module._tb_web_state())).scene"


def to_main_menu(page):
    """From a freshly opened page to the menus behind the home screen's PLAY."""
    page.wait("tbTest.firstFrameMs !== null", what="the first frame")
    page.tap(page.find("Canvas/Play"))
    page.wait(SCENE + " === 'State'", what="the menus after PLAY")


def saved_file(page, name):
    """The text of a file somewhere in the page's data folder, or None."""
    return page.js("""
      function look(dir) {
        var names = FS.readdir(dir);
        for (var i = 0; i < names.length; i++) {
          if (names[i] === '.' || names[i] === '..') continue;
          var path = dir + '/' + names[i];
          if (FS.isDir(FS.stat(path).mode)) { var found = look(path); if (found) return found; }
          else if (names[i] === %s) return FS.readFile(path, { encoding: 'utf8' });
        }
        return null;
      }
      return look('/save');""" % json.dumps(name))


def winning_seed(native, work, tries=80):
    """A seed with which the desktop's bot wins level 1 within five minutes of play."""
    for seed in range(1, tries + 1):
        out = os.path.join(work, f"win-{seed}.json")
        subprocess.run([native, "--headless", "--level", "1", "--autoplay", "--seed", str(seed),
                        "--seconds", "300", "--data-dir", os.path.join(work, f"win-{seed}"),
                        "--state-out", out], check=True, capture_output=True)
        with open(out) as f:
            if json.load(f).get("GameState") == 1:
                return seed
    return None


def test_bot_wins_level(base, native, work):
    """The page's own bot wins level 1 (--autoplay from the address), and level 2 is open
    after a reload."""
    seed = winning_seed(native, work)
    if not check(seed is not None, "the desktop's bot wins level 1 with one of the seeds tried"):
        return
    page = Page(base)
    try:
        page.open(f"?headless&level=1&autoplay&seed={seed}&seconds=300")
        page.wait("tbTest.finished", 180, "the bot's battle to end")
        state = page.js("return tbTest.finalState") or {}
        check(state.get("GameState") == 1, f"the bot wins level 1 in the page (seed {seed}, "
              f"state {state.get('GameState')})")
        page.wait("tbTest.saves > 0", 10, "the win to be saved")
        page.open("?seed=2")
        to_main_menu(page)
        page.tap(page.find("Canvas/MainMenu/Play"))
        two = page.level(2)
        check(two is not None and two[3] == 1, "level 2 is open after the win and a reload")
        check(not page.js("return tbTest.errors.length"), "no errors on the page")
    finally:
        page.close()


def test_editor(base):
    """The menu's map editor: a brick wall painted with a finger is saved by PLAY and is
    still there after a reload."""
    page = Page(base)
    try:
        page.open("?seed=5")
        to_main_menu(page)
        check(saved_file(page, "MapCreate.json") is None, "a fresh start has no painted map")
        page.tap(page.find("Canvas/MainMenu/MapEditor"))
        page.until(lambda: (page.find("Canvas/UIDrawMap") or [0, 0, 0])[2] == 1, 90,
                   "the map editor to open")
        # The curtain covers the board until it has opened.
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                  "the curtain to open on the editor")
        page.tap(page.find("Canvas/UIDrawMap/Palette/Entry1"))  # bricks
        cells = [page.find(f"Canvas/UIDrawMap/Board/Row6/Cell{k}") for k in range(4, 10)]
        check(all(c is not None and c[2] == 1 for c in cells), "the editor shows its board")
        # The editor paints under the finger once a frame: each cell is held for a few.
        page.touch("touchStart", [(0, cells[0][:2])])
        for c in cells[1:]:
            page.frames()
            page.touch("touchMove", [(0, c[:2])])
        page.frames()
        page.touch("touchEnd", [])
        saves = page.js("return tbTest.saves")
        page.tap(page.find("Canvas/UIDrawMap/Play"))
        page.wait(f"tbTest.saves > {saves} && tbTest.saves > 0", 10, "the map to be saved")
        painted = saved_file(page, "MapCreate.json")
        terrain = []
        if painted:
            layers = json.loads(painted).get("layers", [])
            terrain = next((l.get("data", []) for l in layers if l.get("name") == "Terrain"), [])
        # A painted cell is four tiles; a brick's top-left tile has the code 9.
        check(terrain.count(9) == len(cells),
              f"the painted wall is saved ({terrain.count(9)} of {len(cells)} cells)")
        page.open("?seed=6")
        page.wait("tbTest.firstFrameMs !== null", what="the first frame after reload")
        check(painted is not None and saved_file(page, "MapCreate.json") == painted,
              "the painted map is kept over a reload")
        # And the editor opens on it again.
        to_main_menu(page)
        page.tap(page.find("Canvas/MainMenu/MapEditor"))
        page.until(lambda: (page.find("Canvas/UIDrawMap") or [0, 0, 0])[2] == 1, 90,
                   "the map editor to open after the reload")
        shown = [page.picture(f"Canvas/UIDrawMap/Board/Row6/Cell{k}") for k in range(4, 10)]
        check(shown == ["EditorBrick"] * len(cells),
              f"the editor reopens on the painted wall after a reload ({shown})")
    finally:
        page.close()


def test_shared_link(base, native, work):
    """A link with a map code opens straight into a battle on that map, the same board the
    desktop builds from the code, and offers to keep the map; a map file dropped on the
    page goes into a new slot of the player's maps."""
    code = subprocess.run([native, "--map-code-of", os.path.join(ROOT, "assets/Maps/Map16.json")],
                          capture_output=True, text=True, check=True).stdout.strip()
    state_file = os.path.join(work, "shared-state.json")
    subprocess.run([native, "--headless", "--map-code", code, "--frames", "200", "--seed", "5",
                    "--data-dir", os.path.join(work, "shared-data"), "--state-out", state_file],
                   capture_output=True, check=True)
    with open(state_file) as f:
        desktop = json.load(f)
    page = Page(base)
    try:
        page.open("?seed=5&map=" + code)
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                  "the shared map's battle to begin")
        state = page.state()
        web, native_blocks = state.get("blocks") or {}, desktop.get("blocks") or {}
        # Stone, water and trees stay as built; a stray shot may have taken a brick quarter.
        same = all(web.get(k) == native_blocks.get(k) for k in ("Stone", "Water", "Tree")) and \
            abs(web.get("Brick", 0) - native_blocks.get("Brick", -99)) <= 8
        check(state.get("scene") == "GameScene" and same,
              f"the link opens a battle on its map ({web} blocks, the desktop {native_blocks})")
        keep = page.find("Canvas/KeepMap")
        check(keep is not None and keep[2] == 1, "the battle offers to keep the shared map")
        if keep:
            page.tap(keep)
            page.until(lambda: saved_file(page, "MyMap1.json"), 10, "the shared map to be kept")
        kept = saved_file(page, "MyMap1.json")
        check(kept is not None and json.loads(kept).get("height") == 56,
              "the shared map is kept in the player's maps")
        check(saved_file(page, "MapCreate.json") is None, "the player's own map is left alone")
        # A map file dropped on the page: into the next slot, named after the file.
        with open(os.path.join(ROOT, "assets/Maps/Map3.json")) as f:
            level3 = f.read()
        page.js("""
          var dt = new DataTransfer();
          dt.items.add(new File([arguments[0]], 'Castle walls.json', {type: 'application/json'}));
          document.getElementById('canvas').dispatchEvent(
              new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
        """.replace("arguments[0]", json.dumps(level3)))
        page.until(lambda: saved_file(page, "MyMap2.json"), 10, "the dropped map to be kept")
        dropped = saved_file(page, "MyMap2.json")
        check(dropped is not None and json.loads(dropped).get("name") == "Castle walls",
              "a map file dropped on the page goes into a new slot")
        check(not page.js("return tbTest.errors.length"), "no errors on the page")
    finally:
        page.close()


# How browsers' private modes refuse lasting storage.
REFUSALS = {
    "no IndexedDB": "Object.defineProperty(window, 'indexedDB', {value: undefined});",
    "a database that never opens": """
        Object.defineProperty(window, 'indexedDB', {value: {open: function () {
          var request = {};
          setTimeout(function () {
            request.error = new DOMException('refused', 'InvalidStateError');
            request.onerror.call(request, {preventDefault: function () {}});
          }, 0);
          return request; }}});""",
}


def test_private_mode(base):
    for how, script in REFUSALS.items():
        page = Page(base)
        try:
            page.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)
            page.open("?seed=8")
            to_main_menu(page)
            # The menus' first visit writes the preference store: it stays in memory.
            page.frames(30)
            notices = page.js("return tbTest.notices")
            check(page.js("return tbTest.persistent") is False and page.js("return tbTest.saves") == 0
                  and len(notices) == 1 and "no saves" in notices[0],
                  f"storage refused ({how}): the game plays from memory and says so once ({notices})")
        finally:
            page.close()


def test_replay(base, native, work):
    """Desktop recordings replay in the page to the same state: one player with the bot,
    and two players (the bot beside its bot partner), whose keys and pads are recorded per
    player."""
    runs = (("one player", "run.jsonl", []),
            ("two players", "run2.jsonl", ["--players", "2", "--partner", "bot"]))
    for label, name, extra in runs:
        record = os.path.join(work, name)
        want_file = os.path.join(work, name + ".json")
        subprocess.run([native, "--headless", "--level", "1", "--autoplay", "--seed", "7",
                        "--seconds", "30", "--record", record, *extra,
                        "--data-dir", tempfile.mkdtemp(prefix="tb-web-record-")],
                       check=True, capture_output=True)
        subprocess.run([native, "--headless", "--replay", record, "--state-out", want_file],
                       check=True, capture_output=True)
        with open(want_file) as f:
            want = json.load(f)
        page = Page(base)
        try:
            page.open(f"?replay={name}")
            page.wait("tbTest.finished", 60, f"the {label} replay to end")
            got = page.js("return tbTest.finalState") or {}
            for key in ("sim_us_per_frame",):
                got.pop(key, None)
                want.pop(key, None)
            same = got == want
            if not same:
                for k in sorted(set(got) | set(want)):
                    if got.get(k) != want.get(k):
                        print(f"     {k}: browser {got.get(k)} desktop {want.get(k)}")
            check(same and (len(want.get("players", [])) == 2) == bool(extra),
                  f"a desktop recording of {label} replays in the page to the same state")
        finally:
            page.close()


def test_busy_battle_cost(base, native, work):
    """The simulation of a busy battle without drawing, the same run on both: the page's
    headless mode and the desktop's. The run is a whole battle's five minutes: in the first
    of them the browser is still compiling much of the code it runs. The browser figure
    is given twice: as a fresh page runs it (its code still partly from the browser's quick
    first compiler) and with all of it optimised, as a page some minutes into play runs.
    The desktop's is the best of three runs, as a busy machine slows some of them."""
    args = ["--headless", "--level", "5", "--seed", "11", "--autoplay", "--seconds", "300"]
    runs = []
    for k in range(3):
        out = subprocess.run([native, *args, "--data-dir", os.path.join(work, f"native-bench-{k}")],
                             check=True, capture_output=True, text=True).stdout
        runs.append(json.loads(out.strip().splitlines()[-1].split("summary: ", 1)[1])["sim_us_per_frame"])
    native_us = min(runs)
    figures["simulation per busy battle frame, desktop (us)"] = round(native_us, 1)
    for label, flags in (("fresh page", ()),
                         ("optimised", ("--js-flags=--no-liftoff --no-wasm-lazy-compilation",))):
        page = Page(base, flags=flags)
        try:
            page.open("?headless&level=5&seed=11&autoplay&seconds=300")
            page.wait("tbTest.finished", 180, "the headless battle to end")
            line = page.js("return tbTest.log.filter(function (l) {"
                           " return l.indexOf('summary: ') === 0; })[0]")
        finally:
            page.close()
        if check(bool(line), f"the page runs a headless battle and prints its summary ({label})"):
            web_us = json.loads(line.split("summary: ", 1)[1])["sim_us_per_frame"]
            figures[f"simulation per busy battle frame, browser, {label} (us)"] = round(web_us, 1)
            figures[f"browser / desktop, {label}"] = round(web_us / native_us, 2)


def test_phone_shapes(base):
    page = Page(base, 780, 360, 3.0, mobile=True)  # 2340 x 1080 device pixels
    try:
        page.open("?seed=3")
        page.wait("tbTest.firstFrameMs !== null", what="the first frame on a phone")
        size = page.js("return [Module.canvas.width, Module.canvas.height]")
        check(size == [2340, 1080], f"a 2340 x 1080 phone draws every device pixel ({size})")
        play = page.find("Canvas/Play")
        check(play is not None and 0 < play[0] < 780 and 0 < play[1] < 360,
              "PLAY sits on the phone's screen")
        check(not page.js("return getComputedStyle(document.getElementById('turn')).display !== 'none'"),
              "a landscape phone shows no turn card")
        page.cdp("Emulation.setDeviceMetricsOverride", width=360, height=780, deviceScaleFactor=3,
                 mobile=True)
        time.sleep(0.5)
        check(page.js("return getComputedStyle(document.getElementById('turn')).display !== 'none'"),
              "a portrait phone shows the turn-your-phone card")
        page.cdp("Emulation.setDeviceMetricsOverride", width=780, height=360, deviceScaleFactor=3,
                 mobile=True)
        page.open("?level=1&seed=3")
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                  "the curtain to open on level 1")
        # A hidden tab pauses the battle and saves; showing it again leaves it paused.
        page.js("""Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                   Object.defineProperty(document, 'hidden', {value: true, configurable: true});
                   document.dispatchEvent(new Event('visibilitychange'));""")
        check(page.state()["time_scale"] == 0, "hiding the tab pauses the battle at once")
        page.js("""Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
                   Object.defineProperty(document, 'hidden', {value: false, configurable: true});
                   document.dispatchEvent(new Event('visibilitychange'));""")
        time.sleep(0.3)
        check(page.state()["time_scale"] == 0, "the battle is still paused when the tab comes back")

    finally:
        page.close()


PHONES = ((780, 360), (844, 390))
# What the page's folder holds for a web server (the rest is the build's own).
PAGE_FILES = {"index.html", "index.js", "index.wasm", "index.data", "sw.js",
              "manifest.webmanifest", "icon-48.png", "icon-192.png", "icon-512.png",
              "icon-maskable-512.png", "apple-touch-icon.png"}


def test_phone_buttons(base):
    """On landscape phones nothing of the page's own lies over a game button on any screen,
    and with the device's edges covered (a notch and a home bar) every button stays clear
    of them."""
    for width, height in PHONES:
        page = Page(base, width, height, 3.0, mobile=True)
        try:
            page.open("?seed=3")
            page.wait("tbTest.firstFrameMs !== null", what="the first frame on a phone")
            page.frames(20)  # the page's own controls follow the game's screen
            seen = {"home": page.covered_buttons()}
            page.tap(page.find("Canvas/Play"))
            page.wait(SCENE + " === 'State'", what="the menus after PLAY")
            page.frames(40)
            seen["main menu"] = page.covered_buttons()
            page.tap(page.find("Canvas/MainMenu/Play"))
            page.level(1)
            seen["level select"] = page.covered_buttons()
            page.open("?level=1&seed=3")
            page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                      "the curtain to open on level 1")
            page.frames(20)
            seen["battle"] = page.covered_buttons()
            for where, covered in seen.items():
                check(not covered, f"at {width} x {height} nothing covers a button of the {where}"
                      f" ({covered})")

            # A notch on the left, rounded corners and a home bar below.
            insets = {"top": 0, "left": 44, "right": 34, "bottom": 21}
            page.cdp("Emulation.setSafeAreaInsetsOverride", insets=insets)
            page.wait(f"tbTest.safeInsets && tbTest.safeInsets[0] === {insets['left']}", 10,
                      "the game to hear of the covered edges")
            page.frames(5)
            inside = [width - insets["right"], height - insets["bottom"]]
            outside = [b["path"] for b in page.buttons()
                       if b["rect"][0] < insets["left"] - 0.5 or b["rect"][1] < insets["top"] - 0.5
                       or b["rect"][2] > inside[0] + 0.5 or b["rect"][3] > inside[1] + 0.5]
            check(not outside and page.buttons(),
                  f"at {width} x {height} with covered edges every battle button is clear of them"
                  f" ({outside})")
        finally:
            page.close()


def game_speed(page, seconds=5):
    """Game seconds per wall second over some seconds, and frames drawn a second."""
    return page.js("""return new Promise(function (done) {
        function s() { return JSON.parse(UTF8ToString(Module._tb_web_state())); }
        var a = s(), t0 = performance.now();
        setTimeout(function () {
          var b = s(), wall = (performance.now() - t0) / 1000;
          done([(b.frames - a.frames) / 60 / wall, (b.drawn_frames - a.drawn_frames) / wall,
                b.resolution_drop]);
        }, %d); })""" % (seconds * 1000))


def test_wall_clock_speed(base):
    """The game steps by the wall clock: a canvas too big to draw 60 times a second runs
    several 1/60 s steps a drawn frame (up to four), so a battle keeps real time."""
    for label, (w, h, dpr, mobile) in (("1920x1080", (1920, 1080, 1.0, False)),
                                       ("phone 2532x1170", (844, 390, 3.0, True))):
        page = Page(base, w, h, dpr, mobile=mobile)
        try:
            page.open("?level=1&seed=3")
            page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                      f"the curtain to open at {label}")
            speed, fps, drop = game_speed(page)
            figures[f"game seconds per wall second, {label}"] = round(speed, 3)
            figures[f"frames drawn a second, {label}"] = round(fps, 1)
            figures[f"world resolution drop, {label}"] = drop
            check(abs(speed - 1) <= 0.05,
                  f"at {label} ({fps:.0f} frames drawn a second) the game keeps 1.0 game "
                  f"second per wall second within 5 % ({speed:.3f})")
            if mobile:
                # A phone too slow for any resolution to help: every animation frame takes
                # 30 ms more, whatever is drawn.
                page.js("""window.tbBurn = function () {
                             var end = performance.now() + 30;
                             while (performance.now() < end) {}
                             requestAnimationFrame(tbBurn); };
                           requestAnimationFrame(tbBurn);""")
                speed, fps, drop = game_speed(page)
                figures["game seconds per wall second, 30 ms frames"] = round(speed, 3)
                figures["frames drawn a second, 30 ms frames"] = round(fps, 1)
                check(fps < 40 and abs(speed - 1) <= 0.05,
                      f"with 30 ms frames ({fps:.0f} drawn a second) the game still keeps 1.0 "
                      f"game second per wall second within 5 % ({speed:.3f})")
        finally:
            page.close()


def test_upright_pauses(base):
    """A phone turned upright in a battle shows the turn card, offers full screen there,
    and the battle's clock stops; turning back leaves it paused for the player."""
    page = Page(base, 780, 360, 3.0, mobile=True)
    try:
        page.open("?level=1&seed=3")
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 90,
                  "the curtain to open on level 1")
        page.frames(10)
        page.cdp("Emulation.setDeviceMetricsOverride", width=360, height=780, deviceScaleFactor=3,
                 mobile=True)
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).time_scale === 0", 5,
                  "the battle to pause upright")
        before = page.state()["game_time"]
        time.sleep(1.0)
        after = page.state()["game_time"]
        check(after == before, f"upright, the battle's clock stops ({before} -> {after})")
        check(page.js("return getComputedStyle(document.getElementById('turnfull')).display"
                      " !== 'none' || !document.fullscreenEnabled"),
              "the turn card offers full screen")
        page.cdp("Emulation.setDeviceMetricsOverride", width=780, height=360, deviceScaleFactor=3,
                 mobile=True)
        time.sleep(0.5)
        check(page.state()["time_scale"] == 0, "turned back, the battle waits for the player")
    finally:
        page.close()


def test_installable_offline(page_folder):
    """The manifest and its icons load; after the first visit the game starts with no
    server at all; a changed bundle is picked up, and the player told, on the next start."""
    site = tempfile.mkdtemp(prefix="tb-web-offline-")
    for name in os.listdir(page_folder):
        if name in PAGE_FILES or name.endswith(".gz"):
            shutil.copy(os.path.join(page_folder, name), site)

    def serve(port=0):
        server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/web/serve.py"),
                                   site, "--quiet", "--port", str(port)],
                                  stdout=subprocess.PIPE, text=True)
        return server, server.stdout.readline().split(" at ", 1)[1].strip()

    server, base = serve()
    port = base.rsplit(":", 1)[1].strip("/")
    page = Page(base)
    try:
        page.open("?seed=1")
        page.wait("tbTest.firstFrameMs !== null", what="the first frame")
        manifest = page.js("""return fetch('manifest.webmanifest').then(function (r) {
            return r.json(); }).then(function (m) {
            return Promise.all(m.icons.map(function (icon) {
              return new Promise(function (done) {
                var img = new Image();
                img.onload = function () { done([icon.src, icon.purpose, img.naturalWidth,
                                                 icon.sizes]); };
                img.onerror = function () { done([icon.src, icon.purpose, 0, icon.sizes]); };
                img.src = icon.src; }); })).then(function (icons) {
              return { name: m.name, short: m.short_name, display: m.display,
                       orientation: m.orientation, start: m.start_url, icons: icons }; }); })""")
        icons = manifest["icons"]
        check(manifest["name"] == "Tank Bastion" and manifest["display"] == "fullscreen"
              and manifest["orientation"] == "landscape" and manifest["short"],
              f"the manifest names the game, full screen and landscape ({manifest})")
        check(all(w > 0 and f"{w}x{w}" == sizes for _, _, w, sizes in icons)
              and {192, 512} <= {w for _, _, w, _ in icons}
              and any(p == "maskable" for _, p, _, _ in icons),
              f"its icons load at their sizes, a maskable one among them ({icons})")
        touch = page.js("""return new Promise(function (done) { var img = new Image();
            img.onload = function () { done(img.naturalWidth); };
            img.onerror = function () { done(0); };
            img.src = document.querySelector('link[rel=apple-touch-icon]').href; })""")
        check(touch == 180, f"the apple-touch-icon loads ({touch} px)")
        page.wait("navigator.serviceWorker.controller !== null", 60, "the offline worker")
        server.terminate()
        server.wait()
        page.open("?seed=2")
        page.wait("tbTest.firstFrameMs !== null", 60, "the first frame with no server")
        check(page.state().get("scene") == "Home", "with no network the game starts on its home screen")
        # A new build: the worker is a changed file, so the browser installs it.
        with open(os.path.join(site, "sw.js"), "a") as f:
            f.write("// the next version\n")
        server, _ = serve(port)
        page.open("?seed=3")
        page.wait("tbTest.firstFrameMs !== null", what="the first frame of the old version")
        check(bool(page.wait("tbTest.updateReady === true", 60, "the new version to install"))
              and any("new version" in n for n in page.js("return tbTest.notices")),
              "a new version installs in the background and the player is told")
        check(not page.console_errors(), "the offline visits log no console error")
    finally:
        page.close()
        server.terminate()
        server.wait()
        shutil.rmtree(site, ignore_errors=True)
class NetCheckHandler(http.server.BaseHTTPRequestHandler):
    """What net_check.html fetches: a short text, bodies over its cap with and without a
    Content-Length, a missing page and an answer slower than its time-out."""
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/slow":
            time.sleep(3)
        if path == "/missing":
            self.send_response(404)
            body = b"no such page"
        else:
            self.send_response(200)
            body = b"twelve bytes" if path in ("/text", "/slow") else b"x" * 5000
        self.send_header("Access-Control-Allow-Origin", "*")
        if path != "/big-unsized":
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass  # the page gave up first

    def log_message(self, fmt, *args):
        pass


def test_net_check(base):
    """The page's fetch side and address checks, on a page of their own."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), NetCheckHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    page = Page(base)
    try:
        page.driver.get(base + f"net_check.html?server=http://127.0.0.1:{server.server_address[1]}")
        report = page.wait("window.tbNetCheck", 30, "the network checks to end")
        failed = json.loads(report)["failures"] if report else ["no report"]
        for line in failed:
            print("  net_check: " + line)
        check(not failed, "the page's fetch side and address checks hold")
    finally:
        page.close()
        server.shutdown()


def sizes(folder):
    total, packed = 0, 0
    for name in ("index.js", "index.wasm", "index.data"):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        total += len(data)
        packed += len(zlib.compress(data, 9))
        figures[f"{name} (bytes)"] = len(data)
    figures["download (MB)"] = round(total / 1e6, 2)
    figures["download compressed (MB)"] = round(packed / 1e6, 2)
    check(total < 5e6, f"the download is under 5 MB ({total / 1e6:.2f})")
    check(packed < 2.2e6, f"the compressed download is under 2.2 MB ({packed / 1e6:.2f})")



def test_two_gamepads(base):
    """A two-player battle: two gamepads, each driving its own player's tank."""
    page = Page(base)
    try:
        page.open("?level=1&players=2&seed=3")
        page.wait("JSON.parse(UTF8ToString(Module._tb_web_state())).GameState === 0", 60,
                  "the two-player battle to begin")
        check(len(page.state().get("players", [])) == 2, "the battle has two players")
        # Two pads as the browser reports them, each with its own index.
        page.js("""
          window.tbPads = [0, 1].map(function (index) {
            var pad = { id: 'Test pad ' + index, index: index, connected: true,
                        mapping: 'standard', timestamp: performance.now(),
                        axes: [0, 0, 0, 0], buttons: [] };
            for (var i = 0; i < 17; i++) pad.buttons.push({ pressed: false, touched: false, value: 0 });
            return pad;
          });
          window.tbPadSet = function (index, axis, value, button, down) {
            var pad = tbPads[index];
            if (axis !== null) pad.axes[axis] = value;
            if (button !== null) pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
            pad.timestamp = performance.now();
          };
          navigator.getGamepads = function () { return tbPads; };
          tbPads.forEach(function (pad) {
            var e = new Event('gamepadconnected');
            e.gamepad = pad;
            window.dispatchEvent(e);
          });""")
        check(bool(page.wait("tbTest.log.filter(function (l) { return l.indexOf('gamepad: ') >= 0; })"
                             ".length >= 2", 10, "the game to open both gamepads")),
              "the game opens both gamepads")
        # Player one's stick up, player two's right (into its start's clear cells).
        for index, axis, key in ((0, 1, "y"), (1, 0, "x")):
            before = page.state()["players"]
            for value in (0.3, 0.6, 1):
                page.js(f"tbPadSet({index}, {axis}, {-value if axis else value}, null, false)")
                page.frames()
            moved = page.watch(f"s.players[{index}].{key} > {before[index][key]} + 0.2")
            page.js(f"tbPadSet({index}, {axis}, 0, null, false)")
            page.frames(10)
            after = page.state()["players"]
            other = 1 - index
            check(moved, f"pad {index + 1}'s stick drives player {index + 1}'s tank "
                  f"({key} from {before[index][key]})")
            check(after[other]["y"] == before[other]["y"] and after[other]["x"] == before[other]["x"],
                  f"pad {index + 1} leaves player {other + 1}'s tank where it was")
        before = page.state()["players"]
        page.js("tbPadSet(1, null, 0, 0, true)")  # pad 2's south face button
        fired = page.watch(f"s.players[1].NumBullet < {before[1]['NumBullet']}")
        page.js("tbPadSet(1, null, 0, 0, false)")
        check(fired, "pad 2's face button fires player two's gun")
        check(page.state()["players"][0]["NumBullet"] == before[0]["NumBullet"],
              "and not player one's")
        check(not page.js("return tbTest.errors.length"), "no errors on the page")
    finally:
        page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--native", default=os.path.join(ROOT, "build-test", "tank-bastion"))
    parser.add_argument("--in-namespace", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--only", default="", help="run only the test of this name (test_...)")
    args = parser.parse_args()
    if not args.in_namespace and shutil.which("unshare") and os.geteuid() == 0:
        # Everything below runs where only loopback exists.
        return subprocess.call(["unshare", "-n", "sh", "-c",
                                'ip link set lo up && exec "$0" "$@"', sys.executable,
                                os.path.abspath(__file__), "--in-namespace",
                                "--page", os.path.abspath(args.page),
                                "--native", os.path.abspath(args.native), "--only", args.only])
    work = tempfile.mkdtemp(prefix="tb-web-test-")
    site = os.path.join(work, "site")
    os.mkdir(site)
    for name in os.listdir(args.page):
        if name in PAGE_FILES or name.endswith(".gz"):
            os.symlink(os.path.join(os.path.abspath(args.page), name), os.path.join(site, name))
    checks = os.path.join(os.path.abspath(args.page), "checks")
    for name in os.listdir(checks):
        os.symlink(os.path.join(checks, name), os.path.join(site, name))
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/web/serve.py"), site,
                               "--quiet"], stdout=subprocess.PIPE, text=True)
    try:
        base = server.stdout.readline().split(" at ", 1)[1].strip()
        if args.only:
            test = globals()[args.only]
            params = test.__code__.co_varnames[:test.__code__.co_argcount]
            test(*[{"base": base, "native": args.native, "work": work}[p] for p in params])
            print(f"browser: {len(passed)} passed, {len(failures)} failed")
            return 1 if failures else 0
        sizes(args.page)
        test_net_check(base)
        test_home_and_menus(base, args.native, work)
        test_phone_shapes(base)
        test_phone_buttons(base)
        test_upright_pauses(base)
        test_installable_offline(args.page)
        test_wall_clock_speed(base)
        test_bot_wins_level(base, args.native, work)
        test_editor(base)
        test_shared_link(base, args.native, work)
        test_private_mode(base)
        # The replay's recording is served beside the page.
        test_replay(base, args.native, site)
        test_busy_battle_cost(base, args.native, work)
        test_two_gamepads(base)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("figures: " + json.dumps(figures))
    # The closing line in the form test runners share, so CI counts the browser's checks.
    print(f"browser: {len(passed)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
