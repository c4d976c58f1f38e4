#!/usr/bin/env python3
"""Plays the browser build in Debian's headless Chromium, looking only at the page's canvas.

    web_game_test.py SITE SCENARIO [--shots FOLDER]

SITE is the built site (build-web/site); it is served from a local port for the run. Scenarios:
  play      ratio 1: a Cyrillic name typed into the name dialog, «Новая игра», the dealt board read,
            a group selected and removed and the score changed, a whole game to its end, the hall
            of fame showing the result, IndexedDB holding it, after a reload the hall still showing
            it and moving by its caption, and the main window following a resized viewport
  ratio2    the same game at devicePixelRatio 2: the layout at twice its lengths on the canvas (the
            paint box's top at twice its place), played to its end with the result kept
  phone     a phone's 390 x 844 viewport at ratio 3 with touch: the whole game shown scaled down to
            fit, the name typed through the page's text box (the one a phone's keyboard types into),
            a tap on a piece selects its group and a double tap removes it
  two-tabs  two tabs each play a game to its last move, then both end at once: both results kept
            (one of them in a pending file when the other held the lock, taken in at the next start)
  refusals  a browser refusing storage (as a private window may): the page says once that results
            will not be kept and the game plays; a browser without WebAssembly: the page says so

Every scenario fails when the page logs an error. The board is read with the screen player of the
desktop tests (tests/kit/screen_player.py) from the canvas' pixels, and the page's list of windows
(captions and rectangles, as a window manager would tell) finds the dialogs.
"""

import argparse
import base64
import functools
import http.server
import os
import sys
import threading
import time
import zlib
from types import SimpleNamespace

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "kit"))

import devtools  # noqa: E402
import screen_player as sp  # noqa: E402

BASE_LENGTHS = (sp.PANEL_HEIGHT, sp.BOTTOM_MARGIN, sp.SIDE_MARGINS)
NEW_GAME = (78, 28)  # «Новая игра» in the main window's client area at 96 pixels per inch
HALL_BUTTON = (222, 28)  # «Доска почёта»
# The hall of fame's first row: its band left of the name, plain lime for the last result entered
# (the table starts at (16, 128) of the dialog's client area; the row from y = 49 to 75 of it).
FIRST_ROW_BAND = (17, 178, 8, 24)
FIRST_ROW = (16, 177, 513, 26)
LIME = (0, 255, 0)
NAME_DIALOG = "Имя игрока"
# The viewport of the games: above the main window's minimum, small enough to read quickly.
VIEWPORT = (800, 480)
HALL = "Доска почёта"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- The site, served on a port of its own --------------------------------------------------------


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


# --- The canvas as the screen player's screen -------------------------------------------------------

# The canvas' RGBA bytes, deflated by the browser (flat colours shrink tenfold) and sent as base64.
CAPTURE = """(async () => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const packed = new Blob([data]).stream().pipeThrough(new CompressionStream('deflate'));
  const blob = await new Response(packed).blob();
  const url = await new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
  return [canvas.width, canvas.height, url.slice(url.indexOf(',') + 1)];
})()"""


class CanvasScreen(sp.Screen):
    """One capture of the canvas, as the screen player reads a capture of the X screen."""

    page = None

    def __init__(self):  # pylint: disable=super-init-not-called
        self.width, self.height, data = CanvasScreen.page.evaluate(CAPTURE)
        rgb = bytearray(zlib.decompress(base64.b64decode(data)))
        del rgb[3::4]  # RGBA to RGB
        self.data = bytes(rgb)
        self.taken = time.time()
        self.unchanged_since = self.taken


class Game:
    """One tab of the game, and what the test knows of its screen."""

    def __init__(self, browser, url, width, height, ratio=1.0, mobile=False, touch=False, before=None):
        self.page = browser.new_page(width, height, ratio, mobile, touch)
        if before:
            self.page.before_scripts(before)
        self.ratio = ratio
        self.density = round(ratio)
        self.touch = touch
        self.url = url
        self.page.navigate(url)
        self.wait_running()

    def wait_running(self):
        self.page.wait_for("!!(document.body && window.Module && Module.brumPage && Module.brumPage.windows"
                           " && Module.brumPage.windows.length)", 60, "the game's first window")

    def use(self):
        CanvasScreen.page = self.page
        sp.Screen = CanvasScreen
        sp.click_cell = self.click_cell
        sp.PANEL_HEIGHT, sp.BOTTOM_MARGIN, sp.SIDE_MARGINS = (v * self.density for v in BASE_LENGTHS)

    def windows(self):
        return self.page.evaluate("Module.brumPage.windows") or []

    def wait_window(self, caption, timeout=30):
        def shown():
            return next((w for w in self.windows() if w["caption"] == caption), None)
        return devtools.wait_until(shown, timeout, f"the window «{caption}»")

    def wait_gone(self, caption, timeout=30):
        devtools.wait_until(lambda: all(w["caption"] != caption for w in self.windows()), timeout,
                            f"the window «{caption}» to close")

    def main_client(self):
        return self.windows()[0]["client"]

    def to_css(self, x, y):
        """A point of the canvas (screen pixels) in the viewport's CSS pixels."""
        box = self.page.evaluate("(() => { const c = document.getElementById('screen');"
                                 " const r = c.getBoundingClientRect();"
                                 " return [r.left, r.top, r.width / c.width, r.height / c.height]; })()")
        return box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[3]

    def press(self, x, y, clicks=1):
        cx, cy = self.to_css(x, y)
        if self.touch:
            for _ in range(clicks):
                self.page.tap(cx, cy)
        else:
            self.page.click(cx, cy, clicks)

    def press_client(self, window, x, y):
        """A press at a point of a window's client area given at 96 pixels per inch."""
        left, top = window["client"][:2]
        self.press(left + x * self.density, top + y * self.density)

    def click_cell(self, layout, cell, columns, count):
        left, top, right, bottom = layout.cell_rect(*cell, columns)
        self.press(*layout.to_screen((left + right) // 2, (top + bottom) // 2), clicks=count)

    def layout(self):
        x, y, width, height = self.main_client()
        return sp.Layout(sp.Window(client=(x, y, width, height)))

    def pixels(self, window, rect):
        """The pixels of a rectangle of a window's client area given at 96 pixels per inch."""
        self.use()
        screen = CanvasScreen()
        left, top = window["client"][:2]
        x, y, w, h = (v * self.density for v in rect)
        return [screen.pixel(left + x + i, top + y + j) for j in range(h) for i in range(w)]

    def enter_name(self, name):
        self.wait_window(NAME_DIALOG)
        # The page's text box has the focus: it is what a phone's keyboard types into.
        self.page.wait_for("document.activeElement && document.activeElement.id === 'typing'", 10,
                           "the text box to take the focus for the name")
        self.page.insert_text(name)
        self.page.key("Enter", "Enter", 13)
        self.wait_gone(NAME_DIALOG)

    def stored_lines(self):
        """The results file's lines as IndexedDB holds them, decoded from CP1251."""
        data = self.page.evaluate("""new Promise((resolve, reject) => {
          const open = indexedDB.open('brumziki');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const get = open.result.transaction('files').objectStore('files').get('Scores.tbl');
            get.onsuccess = () => resolve(get.result ? Array.from(get.result) : null);
            get.onerror = () => reject(get.error);
          };
        })""")
        if data is None:
            return []
        return [line for line in bytes(data).decode("cp1251").split("\r\n") if line]

    def no_errors(self, what):
        errors = self.page.errors()
        check(not errors, f"{what}: the page logged errors:\n" + "\n".join(errors))

    def shot(self, folder, name):
        if folder:
            self.page.screenshot(os.path.join(folder, name))


# --- Steps ----------------------------------------------------------------------------------------


def start_game(game):
    game.use()
    main = game.windows()[0]
    game.press_client(main, *NEW_GAME)
    board, _ = sp.read_board_at_rest(game.layout(), time.monotonic() + 60, pieces=True)
    check(len(board) == sp.COLUMNS, f"the dealt board has {len(board)} columns:\n{sp.board_text(board)}")
    return board


def score_pixels(game):
    # The score's label (Label2) right of «Счёт»: 45 x 13 at (612, 8) of the panel.
    return game.pixels(game.windows()[0], (612, 8, 45, 13))


def select_and_remove(game):
    """Selects the largest group (its cells show the marks), removes it, and sees the score change."""
    game.use()
    layout = game.layout()
    before = score_pixels(game)
    selected = sp.select(layout, SimpleNamespace(timeout=60, shot=None))
    check(selected, "no group was selected")
    result = sp.play(layout, SimpleNamespace(timeout=60, move_timeout=30, max_moves=1, end_shot=None))
    check(result["moves"] == 1 and result["removed"] >= 2, f"one move did not remove a group: {result}")
    devtools.wait_until(lambda: score_pixels(game) != before, 10, "the score to change after a removal")
    return result["removed"]


def play_to_end(game, max_moves=None):
    """Double-clicks groups until none is left; on a busy machine the game's three minutes may run
    out first, which ends it all the same. Answers the player's report, or None for such an end."""
    game.use()
    try:
        return sp.play(game.layout(), SimpleNamespace(timeout=240, move_timeout=30, max_moves=max_moves,
                                                      end_shot=None))
    except sp.PlayerError as exc:
        if "the game ended first" not in str(exc):
            raise
        print("the game's time ran out before the board was cleared")
        return None


def check_hall_shows_last_result(game, shots, name):
    hall = game.wait_window(HALL, timeout=30)
    devtools.wait_until(lambda: set(game.pixels(hall, FIRST_ROW_BAND)) == {LIME}, 10,
                        "the hall of fame to highlight its first row")
    game.shot(shots, name)
    game.page.key(" ", "Space", 32)
    game.wait_gone(HALL)


def open_hall(game):
    game.press_client(game.windows()[0], *HALL_BUTTON)
    return game.wait_window(HALL)


def row_has_ink(game, hall):
    """The hall's first row shows text: more than one colour in it."""
    pixels = game.pixels(hall, FIRST_ROW)
    return len(set(pixels)) > 2


# --- Scenarios ------------------------------------------------------------------------------------


def whole_game(browser, url, ratio, name, shots):
    game = Game(browser, url, *VIEWPORT, ratio)
    game.use()
    density = game.density
    main = game.main_client()
    check(main[2:] == [VIEWPORT[0] * density, VIEWPORT[1] * density],
          f"the main window's client area is {main[2]}x{main[3]}, not the viewport of {VIEWPORT} at {ratio}")
    game.shot(shots, f"name-dialog-ratio{density}.png")
    stored_before = game.stored_lines()
    game.enter_name(name)
    board = start_game(game)
    layout = game.layout()
    check(layout.pb_top == 121 * density, f"the paint box's top is at {layout.pb_top}, not {121 * density}")
    print(f"ratio {ratio}: dealt board\n{sp.board_text(board)}")
    removed = select_and_remove(game)
    result = play_to_end(game)
    if result is not None:
        check(result["outcome"] != "playing", f"the game did not end: {result}")
        removed += result["removed"]
        check(result["end"] and result["end"]["red"] >= sp.BANNER_RED_PIXELS * density * density,
              f"no end banner: {result['end']}")
    check_hall_shows_last_result(game, shots, f"hall-of-fame-ratio{density}.png")
    lines = game.stored_lines()
    upper = name.upper()
    # The score is the pieces removed; a game that ran out of time may have taken one move more.
    mine = [line for line in lines if line[14:] == upper and
            (int(line[0:3]) == removed if result is not None else int(line[0:3]) >= removed)]
    check(len(lines) == min(8, len(stored_before) + 1) and mine,
          f"IndexedDB holds {lines}, expected the lines before ({stored_before}) and {upper} with {removed}")
    print(f"ratio {ratio}: {removed} pieces removed; stored: {lines}")
    # A reload starts the game again with the table as it was.
    game.page.reload()
    game.wait_running()
    game.wait_window(NAME_DIALOG)
    game.page.key("Escape", "Escape", 27)
    game.wait_gone(NAME_DIALOG)
    hall = open_hall(game)
    devtools.wait_until(lambda: row_has_ink(game, hall), 10, "the hall of fame after a reload to show the result")
    # The dialog moves by its caption and shows the same where it went.
    outer = hall["outer"]
    grab = game.to_css(outer[0] + outer[2] // 2, outer[1] + 4 * density)
    game.page.mouse("mouseMoved", *grab)
    game.page.mouse("mousePressed", *grab)
    for step in (1, 2, 3):
        game.page.mouse("mouseMoved", grab[0] - 20 * step, grab[1] + 10 * step)
    game.page.mouse("mouseReleased", grab[0] - 60, grab[1] + 30)
    moved = game.wait_window(HALL)
    check(moved["outer"][:2] == [outer[0] - 60 * density, outer[1] + 30 * density],
          f"dragging the caption by (-60, 30) moved the dialog from {outer[:2]} to {moved['outer'][:2]}")
    check(row_has_ink(game, moved), "the moved hall of fame does not show its first row")
    check(game.stored_lines() == lines, "the reload changed the stored results")
    game.page.key(" ", "Space", 32)
    game.wait_gone(HALL)
    # The main window follows the viewport.
    game.page.call("Emulation.setDeviceMetricsOverride", {"width": 900, "height": 520, "deviceScaleFactor": ratio,
                                                          "mobile": False})
    devtools.wait_until(lambda: game.main_client()[2:] == [900 * density, 520 * density], 20,
                        "the main window to take the new viewport's size")
    game.no_errors(f"ratio {ratio}")
    game.page.close()


def phone(browser, url, shots):
    game = Game(browser, url, 390, 844, 3.0, mobile=True, touch=True)
    game.use()
    # The whole game on the screen: the canvas fits the viewport, and holds the main window whole.
    box = game.page.evaluate("(() => { const c = document.getElementById('screen');"
                             " const r = c.getBoundingClientRect();"
                             " return [r.left, r.top, r.right, r.bottom, c.width, c.height]; })()")
    main = game.main_client()
    check(box[0] >= 0 and box[1] >= 0 and box[2] <= 390.01 and box[3] <= 844.01,
          f"the canvas reaches out of the 390 x 844 viewport: {box[:4]}")
    check(main[2] <= box[4] and main[3] <= box[5] and main[2] >= 800 * 3,
          f"the main window ({main}) is not whole on the canvas of {box[4]}x{box[5]} at its minimum width")
    game.enter_name("петя")
    game.shot(shots, "phone.png")
    board = start_game(game)
    print(f"phone: dealt board\n{sp.board_text(board)}")
    selected = sp.select(game.layout(), SimpleNamespace(timeout=60, shot=None))
    check(selected, "a tap did not select a group")
    game.shot(shots, "phone-selected.png")
    # Two quick taps are a double-click: the group goes.
    result = play_to_end(game, max_moves=1)
    check(result is not None and result["removed"] >= 2, f"a double tap did not remove a group: {result}")
    game.no_errors("phone")
    game.page.close()


def two_tabs(browser, url, shots):
    games = [Game(browser, url, *VIEWPORT, 1.0) for _ in range(2)]
    names = ["аня", "боря"]
    before = games[0].stored_lines()
    totals = []
    for game, name in zip(games, names):
        game.use()
        game.enter_name(name)
        start_game(game)
    # Each game to its last move: the move after which no group is left.
    last_moves = []
    for game in games:
        game.use()
        removed = 0
        while True:
            layout = game.layout()
            board, _ = sp.read_board_at_rest(layout, time.monotonic() + 60, pieces=True)
            groups = sp.find_groups(board)
            check(groups, "a game ended before its last move was reached")
            group = sp.choose_group(groups)
            if not sp.find_groups(sp.after_removal(board, group)):
                last_moves.append((layout, group, len(board), len(group)))
                break
            result = play_to_end(game, max_moves=1)
            removed += result["removed"]
        totals.append(removed)
    # Both last moves at once, then both tabs end their games and save.
    for game, (layout, group, columns, _) in zip(games, last_moves):
        game.click_cell(layout, group[0], columns, 2)
    for i, game in enumerate(games):
        game.use()
        totals[i] += last_moves[i][3]
        game.wait_window(HALL, timeout=30)
    expected = {(name.upper(), total) for name, total in zip(names, totals)}
    # A tab that found the lock taken kept its result in a pending file of its own; the next start
    # of the game takes it into the table, as a reload does.
    third = Game(browser, url, *VIEWPORT, 1.0)
    third.wait_window(NAME_DIALOG)

    def both_kept():
        lines = third.stored_lines()
        found = {(line[14:], int(line[0:3])) for line in lines}
        return lines if expected <= found else None

    lines = devtools.wait_until(both_kept, 20, f"both results {expected} in IndexedDB")
    print(f"two tabs: stored {lines} (before: {before})")
    for game in games + [third]:
        game.no_errors("two tabs")
        game.page.close()


def refusals(browser, url, shots):
    refuse = ("Object.defineProperty(window, 'indexedDB', {get() {"
              " throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }});")
    game = Game(browser, url, *VIEWPORT, 1.0, before=refuse)
    game.page.wait_for("document.getElementById('notice').style.display === 'block'", 30,
                       "the notice that results will not be kept")
    notice = game.page.evaluate("document.getElementById('notice').textContent")
    check("не сохранятся" in notice, f"the notice says: {notice}")
    game.shot(shots, "no-storage.png")
    game.enter_name("гость")
    board = start_game(game)
    check(board, "no game without storage")
    result = play_to_end(game, max_moves=1)
    check(result is not None and result["removed"] >= 2, f"no group removed without storage: {result}")
    game.no_errors("no storage")
    game.page.close()

    page = browser.new_page(*VIEWPORT, 1.0)
    page.before_scripts("delete window.WebAssembly;")
    page.navigate(url)
    text = page.wait_for("document.body && document.body.classList.contains('ended') &&"
                         " document.getElementById('message').textContent", 30, "the page's message")
    check("WebAssembly" in text and "браузер" in text, f"without WebAssembly the page says: {text}")
    page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("scenario", choices=["play", "ratio2", "phone", "two-tabs", "refusals"])
    parser.add_argument("--shots", help="a folder for screenshots of the page")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    server, url = serve(args.site)
    browser = devtools.Browser()
    try:
        if args.scenario == "play":
            whole_game(browser, url, 1.0, "вася", args.shots)
        elif args.scenario == "ratio2":
            whole_game(browser, url, 2.0, "маша", args.shots)
        elif args.scenario == "phone":
            phone(browser, url, args.shots)
        elif args.scenario == "two-tabs":
            two_tabs(browser, url, args.shots)
        else:
            refusals(browser, url, args.shots)
    except (Failure, devtools.DevToolsError, sp.PlayerError) as exc:
        print(f"web {args.scenario}: {exc}", file=sys.stderr)
        if args.shots and CanvasScreen.page is not None:
            CanvasScreen.page.screenshot(os.path.join(args.shots, f"failed-{args.scenario}.png"))
            print(f"the page at the failure: {args.shots}/failed-{args.scenario}.png", file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.shutdown()
    print(f"web {args.scenario} passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
