#!/usr/bin/env python3
"""Reads the game's main window from the X screen and plays it the way a person would.

The real-window tests use it to look at what the program shows. It knows nothing of the program but
the main window's layout rule and the five fill colours; it takes every fact from the screen's pixels
and acts only through the mouse (xdotool). Standard library only.

Commands (each prints one JSON object on stdout; a failure prints what was seen on stderr, exit 1):
  layout   checks the margins and the paint box's background strips against the layout rule
  board    reads the board at rest: the live column count and the kind of every cell
  select   presses one group once and checks that its cells show the selection marks
  play     removes groups by double-clicks until none is left (or --max-moves); after every move
           the screen must show the board the rules predict; reports the moves and pieces removed
  ink      measures the text in a rectangle of a window: letters, their height, their colour
  region   a rectangle of a window: a digest of its pixels, and how many are near a colour
  locate   finds the main window's client area by its paint box on the screen, for windows that X
           cannot name (a Wayland compositor's output shown in one X window): --client takes it
  find     finds a rectangle of --size whose top and bottom rows are runs of --colour exactly that
           wide (a dialog's client area by its colour)

How a cell is read: the piece's picture is centred in the cell and never reaches the two outermost
pixel columns on either side, so the fill colour is sampled down the second column from each side.
A selected cell has every pixel with x + y odd (paint-box coordinates) blackened and outline lines on
its outermost rows and columns, so only pixels with x + y even, one pixel in from the edges, are
sampled: they read the same marked or not. A cell shows a piece of a kind only when every sample has
that kind's colour, exactly the same; anything else is an empty cell showing the emblem behind the
board, whose lettering uses the same colours but never as a flat band down both sides of a cell.
"""

import argparse
import ctypes
import ctypes.util
import hashlib
import json
import os
import subprocess
import sys
import time

COLUMNS = 15
ROWS = 10
# The main window's lengths at 96 pixels per inch; --density multiplies them for a denser screen.
PANEL_HEIGHT = 121
BOTTOM_MARGIN = 5
SIDE_MARGINS = 5

# Fill colours as they read back from the 5-6-5 bitmaps the board is drawn through.
KIND_COLOURS = {
    1: ("yellow", (255, 255, 0)),
    2: ("purple", (132, 0, 132)),
    3: ("green", (0, 130, 0)),
    4: ("blue", (0, 0, 255)),
    5: ("lime", (0, 255, 0)),
}
COLOUR_TOLERANCE = 6
# The end banner's message is pure red; a few thousand pixels of it lie in the board's upper half.
BANNER_RED_PIXELS = 1500


class PlayerError(Exception):
    """A fact on the screen that the player cannot accept; the message says what it saw."""


def run(args, timeout=10, binary=False):
    try:
        done = subprocess.run(args, capture_output=True, timeout=timeout, check=False)
    except subprocess.TimeoutExpired as exc:
        raise PlayerError(f"'{' '.join(args)}' did not finish in {timeout} s") from exc
    if done.returncode != 0:
        raise PlayerError(f"'{' '.join(args)}' failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout if binary else done.stdout.decode()


# --- Capturing the screen ---------------------------------------------------------------------


class XImage(ctypes.Structure):
    """Xlib's image record, as far as a capture reads it."""

    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
    ]


class XlibGrabber:
    """Reads the root window through Xlib, in about a tenth of the time `import -window root` takes
    (which would be most of the time a move costs). It reads only the usual TrueColor screen of 32
    bits a pixel with blue in the low byte; for anything else grab() answers None."""

    ZPIXMAP = 2
    ALL_PLANES = 0xFFFFFFFF

    def __init__(self):
        self.display = None
        try:
            self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        except OSError:
            return
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.display = self.xlib.XOpenDisplay(None)
        if self.display:
            self.root = self.xlib.XDefaultRootWindow(self.display)

    def grab(self, width, height):
        if not self.display:
            return None
        image = self.xlib.XGetImage(self.display, self.root, 0, 0, width, height, self.ALL_PLANES, self.ZPIXMAP)
        if not image:
            return None
        try:
            im = image.contents
            layout = (im.bits_per_pixel, im.bytes_per_line, im.byte_order, im.red_mask, im.blue_mask)
            if layout != (32, width * 4, 0, 0xFF0000, 0xFF):
                return None
            raw = ctypes.string_at(im.data, width * height * 4)
        finally:
            image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        rgb = bytearray(width * height * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return bytes(rgb)


class Capturer:
    """The screen's size, and captures through Xlib or else ImageMagick's `import`."""

    _instance = None

    def __init__(self):
        self.width, self.height = (int(v) for v in run(["xdotool", "getdisplaygeometry"]).split())
        self.grabber = XlibGrabber()

    @classmethod
    def get(cls):
        if cls._instance is None:
            cls._instance = cls()
        return cls._instance

    def capture(self):
        data = self.grabber.grab(self.width, self.height)
        if data is None:
            data = run(["import", "-window", "root", "-depth", "8", "rgb:-"], timeout=20, binary=True)
        if len(data) != self.width * self.height * 3:
            raise PlayerError(f"a capture of the {self.width}x{self.height} screen gave {len(data)} bytes")
        return data


class Screen:
    """One capture of the whole X screen as raw RGB bytes."""

    def __init__(self):
        capturer = Capturer.get()
        self.width = capturer.width
        self.height = capturer.height
        self.data = capturer.capture()
        self.taken = time.time()
        self.unchanged_since = self.taken

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return (-1, -1, -1)
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def raw(self, x, y):
        """The pixel's three bytes, for exact comparisons (the point must be on the screen)."""
        i = (y * self.width + x) * 3
        return self.data[i : i + 3]

    def rows(self, top, bottom):
        """The bytes of the screen rows top <= y < bottom, for comparing two captures."""
        return self.data[max(0, top) * self.width * 3 : min(self.height, bottom) * self.width * 3]

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-", path],
                       input=self.data, check=True, timeout=30)


# --- The main window and its layout ------------------------------------------------------------


class Window:
    """A window's client area in screen coordinates."""

    def __init__(self, wid=None, client=None):
        if client is not None:
            self.x, self.y, self.width, self.height = client
            return
        values = {}
        for line in run(["xdotool", "getwindowgeometry", "--shell", str(wid)]).splitlines():
            key, _, value = line.partition("=")
            values[key] = value
        self.x = int(values["X"])
        self.y = int(values["Y"])
        self.width = int(values["WIDTH"])
        self.height = int(values["HEIGHT"])


def given_window(args):
    """The window the options name: --client, else --window, else the program's largest window."""
    if args.client:
        return Window(client=tuple(int(v) for v in args.client.split(",")))
    return Window(args.window) if args.window else find_main_window()


def find_main_window():
    """The largest visible window of the program: the main window (its dialogs are small)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "brumziki"],
                           capture_output=True, timeout=10, check=False).stdout.split()
    if not found:
        raise PlayerError("no visible window of the program")
    return max((Window(int(w)) for w in found), key=lambda w: w.width * w.height)


class Layout:
    """Where the paint box and the cells are for a client size, by the main window's layout rule."""

    def __init__(self, window):
        self.window = window
        w, h = window.width, window.height
        self.cell_width = (w - SIDE_MARGINS) // COLUMNS
        self.pb_width = self.cell_width * COLUMNS + 2
        self.pb_left = w // 2 - self.pb_width // 2
        self.pb_top = PANEL_HEIGHT
        self.pb_height = h - PANEL_HEIGHT - BOTTOM_MARGIN
        self.cell_height = self.pb_height // ROWS
        if self.cell_width < 6 or self.cell_height < 6:
            raise PlayerError(f"a client area of {w}x{h} is too small to read cells")

    def board_left(self, columns):
        """The centred board's offset in the paint box for a live column count."""
        return self.pb_width // 2 - (self.cell_width * columns + 2) // 2

    def cell_rect(self, column, row, columns):
        """(left, top, right, bottom) of a cell in paint-box coordinates, right and bottom excluded."""
        left = self.board_left(columns) + (column - 1) * self.cell_width + 1
        top = self.pb_height - row * self.cell_height
        return (left, top, left + self.cell_width, top + self.cell_height)

    def to_screen(self, x, y):
        """A paint-box point in screen coordinates."""
        return (self.window.x + self.pb_left + x, self.window.y + self.pb_top + y)

    def client_to_screen(self, x, y):
        return (self.window.x + x, self.window.y + y)

    def pb_screen_rows(self):
        top = self.window.y + self.pb_top
        return (top, top + self.pb_height)

    def as_dict(self):
        return {
            "client": [self.window.x, self.window.y, self.window.width, self.window.height],
            "paint_box": [self.pb_left, self.pb_top, self.pb_width, self.pb_height],
            "cell": [self.cell_width, self.cell_height],
        }


# The emblem's ground behind the board, as it reads back from the 5-6-5 bitmap it is drawn through.
GROUND = (165, 162, 165)


def runs_of(row, colour, length):
    """Left ends (pixels) of the runs of exactly `length` pixels of `colour` in a row of RGB bytes."""
    pattern = bytes(colour) * length
    found = []
    i = row.find(pattern)
    while i >= 0:
        if i % 3 == 0:
            x = i // 3
            before = row[i - 3 : i] if x > 0 else b""
            after = row[i + len(pattern) : i + len(pattern) + 3]
            if before != bytes(colour) and after != bytes(colour):
                found.append(x)
        i = row.find(pattern, i + 1)
    return found


def locate_main_window(screen):
    """The main window's client area found by its paint box: the bounding box of the pixels in the
    emblem's ground colour, which before a game (the emblem starts 25 pixels down) has a top row all
    of ground and ground down both side columns. The layout rule then gives the client's top, height
    and cell size exactly, and its left edge to within the few pixels of slack the rule leaves
    (width - 5 is divided among 15 columns), which no click or read depends on: cells are placed
    from the paint box. None while no such box is on the screen."""
    ground = bytes(GROUND)
    stride = screen.width * 3
    top = bottom = left = right = None
    for y in range(screen.height):
        row = screen.data[y * stride : (y + 1) * stride]
        first = row.find(ground)
        while first >= 0 and first % 3:
            first = row.find(ground, first + 1)
        if first < 0:
            continue
        last = row.rfind(ground)
        while last >= 0 and last % 3:
            last = row.rfind(ground, 0, last + 2)
        top = y if top is None else top
        bottom = y + 1
        left = first // 3 if left is None else min(left, first // 3)
        right = last // 3 + 1 if right is None else max(right, last // 3 + 1)
    if top is None:
        return None
    pb_width, pb_height = right - left, bottom - top
    if (pb_width - 2) % COLUMNS or pb_width < COLUMNS * 6 + 2:
        return None
    rows = (top, top + 24)
    if any(screen.raw(x, y) != ground for y in rows for x in range(left, right)):
        return None
    if any(screen.raw(x, y) != ground for y in range(top, bottom) for x in (left, right - 1)):
        return None
    width = (pb_width - 2) + SIDE_MARGINS
    return Window(client=(left - (width // 2 - pb_width // 2), top - PANEL_HEIGHT, width,
                          pb_height + PANEL_HEIGHT + BOTTOM_MARGIN))


def find_rectangle(screen, colour, width, height):
    """(x, y) of a rectangle width x height whose top and bottom rows are runs of colour exactly
    that wide, or None."""
    stride = screen.width * 3
    for y in range(screen.height - height + 1):
        for x in runs_of(screen.data[y * stride : (y + 1) * stride], colour, width):
            bottom = y + height - 1
            if x in runs_of(screen.data[bottom * stride : (bottom + 1) * stride], colour, width):
                return (x, y)
    return None


# --- Reading the board ---------------------------------------------------------------------------


def near(colour, reference, tolerance=COLOUR_TOLERANCE):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, reference))


def kind_of_colour(colour):
    for kind, (_, reference) in KIND_COLOURS.items():
        if near(colour, reference):
            return kind
    return 0


def cell_samples(layout, column, row, columns):
    """Screen points down the second pixel column from each side of a cell, x + y even."""
    left, top, right, bottom = layout.cell_rect(column, row, columns)
    points = []
    for x in (left + 1, right - 2):
        first = top + 1 + (x + top + 1) % 2
        points.extend(layout.to_screen(x, y) for y in range(first, bottom - 1, 2))
    return points


def read_cell(screen, layout, column, row, columns):
    """The kind a cell shows, or 0 when it shows no piece (see the file's first comment)."""
    samples = cell_samples(layout, column, row, columns)
    if not all(0 <= x < screen.width and 0 <= y < screen.height for x, y in samples):
        return 0
    kind = kind_of_colour(screen.pixel(*samples[0]))
    if kind == 0:
        return 0
    first = screen.raw(*samples[0])
    return kind if all(screen.raw(x, y) == first for x, y in samples[1:]) else 0


def live_columns(screen, layout, most):
    """The live column count: the largest count, up to most, whose centred layout shows a piece in
    every cell of the bottom row. Pieces rest on the bottom and closed columns leave no gap, while a
    count too large puts its outer cells over the background beside the board."""
    for columns in range(most, 0, -1):
        if all(read_cell(screen, layout, c, 1, columns) for c in range(1, columns + 1)):
            return columns
    return 0


def read_board(screen, layout, most=COLUMNS):
    """The board as a list of live columns, each a list of kinds from row 1 up (0 for empty)."""
    columns = live_columns(screen, layout, most)
    return [[read_cell(screen, layout, c, r, columns) for r in range(1, ROWS + 1)] for c in range(1, columns + 1)]


def is_at_rest(board):
    """No empty cell below a piece."""
    return all(column[column.index(0):] == [0] * (ROWS - column.index(0)) for column in board if 0 in column)


def board_text(board):
    """Rows from the top, one letter a kind (. for empty), for messages."""
    letters = ".YPGBL"
    rows = ("".join(letters[column[r]] for column in board) for r in range(ROWS - 1, -1, -1))
    return "\n".join(rows) if board else "(no columns)"


def red_in_upper_half(screen, layout):
    """Pixels near pure red in the upper half of the paint box, where the end banner's message is;
    neither the fill colours nor the pictures nor the emblem come near pure red."""
    count = 0
    left, top = layout.to_screen(0, 0)
    for y in range(top, top + layout.pb_height // 2):
        row = screen.data[(y * screen.width + left) * 3 : (y * screen.width + left + layout.pb_width) * 3]
        count += sum(1 for r, g, b in zip(row[0::3], row[1::3], row[2::3]) if r >= 230 and g <= 30 and b <= 30)
    return count


# --- The rules, as a player knows them -----------------------------------------------------------


def find_groups(board):
    """Every group of two or more same-kind pieces joined by their sides, as sorted (column, row)."""
    seen = set()
    groups = []
    for c, column in enumerate(board, 1):
        for r, kind in enumerate(column, 1):
            if kind == 0 or (c, r) in seen:
                continue
            group = []
            stack = [(c, r)]
            seen.add((c, r))
            while stack:
                cc, rr = stack.pop()
                group.append((cc, rr))
                for nc, nr in ((cc - 1, rr), (cc + 1, rr), (cc, rr - 1), (cc, rr + 1)):
                    if (1 <= nc <= len(board) and 1 <= nr <= ROWS and (nc, nr) not in seen
                            and board[nc - 1][nr - 1] == kind):
                        seen.add((nc, nr))
                        stack.append((nc, nr))
            if len(group) >= 2:
                groups.append(sorted(group))
    return groups


def after_removal(board, group):
    """The board at rest after a group goes: the pieces above fall, empty columns close."""
    gone = set(group)
    result = []
    for c, column in enumerate(board, 1):
        kept = [k for r, k in enumerate(column, 1) if k != 0 and (c, r) not in gone]
        if kept:
            result.append(kept + [0] * (ROWS - len(kept)))
    return result


def choose_group(groups):
    """The largest group, the leftmost lowest among equals, so a game goes the same way twice."""
    return max(groups, key=lambda g: (len(g), [(-c, -r) for c, r in g]))


# --- Acting and waiting --------------------------------------------------------------------------


def click_cell(layout, cell, columns, count):
    left, top, right, bottom = layout.cell_rect(*cell, columns)
    x, y = layout.to_screen((left + right) // 2, (top + bottom) // 2)
    # No --sync: it waits for the pointer to move, and so hangs when the pointer is already there.
    run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.05",
         "click", "--repeat", str(count), "--delay", "80", "1"])


def wait_for(layout, deadline, accept, what):
    """Captures until two captures in a row show the same paint box and accept(screen) holds for
    it; returns that screen. accept answers (ok, what it saw), which a time-out reports."""
    top, bottom = layout.pb_screen_rows()
    previous = Screen()
    seen = "nothing read yet"
    while True:
        time.sleep(0.03)
        current = Screen()
        if current.rows(top, bottom) == previous.rows(top, bottom):
            ok, seen = accept(current)
            if ok:
                current.unchanged_since = previous.taken
                return current
        if time.monotonic() > deadline:
            raise PlayerError(f"timed out waiting for {what}; last seen:\n{seen}")
        previous = current


def read_board_at_rest(layout, deadline, columns=None, pieces=False):
    """The board once the screen is still and no piece hangs above a hole, and that screen. With
    `columns`, it also waits for that many live columns; with `pieces`, for any: a click that deals
    may not have been handled yet when the reading starts."""
    found = {}

    def accept(screen):
        board = read_board(screen, layout)
        if not is_at_rest(board):
            return False, "pieces above holes:\n" + board_text(board)
        if columns is not None and len(board) != columns:
            return False, f"{len(board)} live columns, not {columns}:\n" + board_text(board)
        if pieces and not board:
            return False, "no piece on the board"
        found["board"] = board
        return True, ""

    screen = wait_for(layout, deadline, accept, "a board at rest")
    return found["board"], screen


# --- Commands ------------------------------------------------------------------------------------


def play(layout, args):
    start = time.monotonic()
    deadline = start + args.timeout
    board, first = read_board_at_rest(layout, deadline, pieces=True)
    start_red = red_in_upper_half(first, layout)
    moves = []
    end = None
    while args.max_moves is None or len(moves) < args.max_moves:
        groups = find_groups(board)
        if not groups:
            break
        group = choose_group(groups)
        predicted = after_removal(board, group)
        game_ends = not find_groups(predicted)
        click_cell(layout, group[0], len(board), 2)
        # Settling takes one 5 ms tick a level or a column, so most moves are at rest by the first
        # capture after this pause, which saves a capture a move.
        time.sleep(0.15)

        def accept(screen, predicted=predicted, game_ends=game_ends, most=len(board)):
            columns = live_columns(screen, layout, most)
            if columns != len(predicted):
                return False, f"{columns} live columns, expected:\n{board_text(predicted)}"
            if game_ends:
                # The end banner covers the upper part of the board at once: compare the bottom row.
                seen = [read_cell(screen, layout, c, 1, columns) for c in range(1, columns + 1)]
                expected = [column[0] for column in predicted]
                return seen == expected, f"bottom row {seen}, expected {expected}"
            seen = read_board(screen, layout, columns)
            if seen != predicted:
                return False, board_text(seen) + "\nexpected:\n" + board_text(predicted)
            return True, ""

        what = f"move {len(moves) + 1} (the group of {len(group)} at {group[0]}) to settle"
        try:
            screen = wait_for(layout, min(deadline, time.monotonic() + args.move_timeout), accept, what)
        except PlayerError as exc:
            red = red_in_upper_half(Screen(), layout)
            note = ""
            if red >= BANNER_RED_PIXELS:
                note = f"\nthe end banner shows ({red} red pixels): the game ended first"
            raise PlayerError(f"{exc}\nboard before the move:\n{board_text(board)}{note}") from exc
        kind = board[group[0][0] - 1][group[0][1] - 1]
        moves.append({"cell": list(group[0]), "size": len(group), "kind": KIND_COLOURS[kind][0]})
        board = predicted
        if game_ends:
            end = {"red": red_in_upper_half(screen, layout), "seen_at": screen.unchanged_since}
            if args.end_shot:
                screen.save_png(args.end_shot)
    pieces_left = sum(1 for column in board for k in column if k)
    return {
        "moves": len(moves),
        "removed": sum(m["size"] for m in moves),
        "pieces_left": pieces_left,
        "columns_left": len(board),
        "outcome": "playing" if find_groups(board) else ("cleared" if pieces_left == 0 else "stuck"),
        "seconds": round(time.monotonic() - start, 1),
        "groups": moves,
        # Red pixels in the board's upper half before the first move, and the end as seen: the red
        # pixels of the banner, and since when (epoch seconds) the board had stood still then.
        "start_red": start_red,
        "end": end,
    }


def select(layout, args):
    """One press on the largest group. Inside each of its cells, clear of the outline, every pixel
    with x + y odd in paint-box coordinates must turn black and every other pixel keep its colour,
    within the first blink phase."""
    deadline = time.monotonic() + args.timeout
    board, before = read_board_at_rest(layout, deadline, pieces=True)
    groups = find_groups(board)
    if not groups:
        raise PlayerError("no group to select")
    group = choose_group(groups)
    columns = len(board)
    click_cell(layout, group[0], columns, 1)

    def marked(screen):
        for cell in group:
            left, top, right, bottom = layout.cell_rect(*cell, columns)
            for y in range(top + 3, bottom - 3):
                for x in range(left + 3, right - 3):
                    point = layout.to_screen(x, y)
                    expected = (0, 0, 0) if (x + y) % 2 else before.pixel(*point)
                    shown = screen.pixel(*point)
                    if shown != expected:
                        return False, f"cell {cell} at ({x}, {y}) shows {shown}, expected {expected}"
        return True, ""

    seen = "nothing captured"
    while time.monotonic() < deadline:
        screen = Screen()
        ok, seen = marked(screen)
        if ok:
            if args.shot:
                screen.save_png(args.shot)
            kind = board[group[0][0] - 1][group[0][1] - 1]
            return {"cells": [list(c) for c in group], "kind": KIND_COLOURS[kind][0]}
        time.sleep(0.05)
    raise PlayerError(f"the pressed group shows no marks: {seen}")


def check_layout(layout, _args):
    """The margins around the paint box show the window's face colour, and the paint box's edges
    show the background where no cell lies (its side columns, and with a full board the strip above
    the top row): together they pin the client size down to the layout rule."""
    screen = Screen()
    w, h = layout.window.width, layout.window.height
    face = screen.pixel(*layout.client_to_screen(layout.pb_left - 1, layout.pb_top + layout.pb_height // 2))
    ground = screen.pixel(*layout.to_screen(0, layout.pb_height // 2))
    problems = []
    if near(face, ground, 4):
        problems.append(f"the margin left of the paint box shows the paint box's background {ground}")
    columns = live_columns(screen, layout, COLUMNS)
    top_strip = layout.pb_height - ROWS * layout.cell_height
    checks = []
    for y in range(layout.pb_top, h, 37):
        for x in (0, layout.pb_left - 1, layout.pb_left + layout.pb_width, w - 1):
            checks.append(("margin beside the paint box", x, y, face))
    for x in range(0, w, 41):
        for y in range(h - BOTTOM_MARGIN, h):
            checks.append(("margin below the paint box", x, y, face))
    for x in (0, layout.pb_width - 1):
        for y in range(0, layout.pb_height, 29):
            checks.append(("paint box's side column", layout.pb_left + x, layout.pb_top + y, ground))
    if columns == COLUMNS:
        # The emblem starts 25 pixels down, so the strip above the top row is its flat ground.
        for x in range(0, layout.pb_width, 23):
            for y in range(0, top_strip):
                checks.append(("strip above the top row", layout.pb_left + x, layout.pb_top + y, ground))
    for what, x, y, expected in checks:
        colour = screen.pixel(*layout.client_to_screen(x, y))
        if not near(colour, expected, 4):
            problems.append(f"{what}: client ({x}, {y}) shows {colour}, expected {expected}")
    if problems:
        raise PlayerError("the window does not show the layout of its client size:\n" + "\n".join(problems[:12]))
    result = layout.as_dict()
    result.update({"face": list(face), "ground": list(ground), "columns": columns, "top_strip": top_strip})
    return result


def measure_ink(args):
    """Text in a rectangle of a window's client area: pixels far from the rectangle's commonest
    colour are ink; runs of columns with ink are letters, but runs of one or two columns (a caret)
    are not."""
    window = given_window(args)
    left, top, width, height = (int(v) for v in args.rect.split(","))
    screen = Screen()
    pixels = {(x, y): screen.pixel(window.x + x, window.y + y)
              for y in range(top, top + height) for x in range(left, left + width)}
    counts = {}
    for colour in pixels.values():
        counts[colour] = counts.get(colour, 0) + 1
    ground = max(counts, key=counts.get)
    ink = {p for p, c in pixels.items() if sum(abs(a - b) for a, b in zip(c, ground)) > 240}
    inked = [any((x, y) in ink for y in range(top, top + height)) for x in range(left, left + width)]
    runs = []
    for i, has_ink in enumerate(inked):
        if has_ink and (i == 0 or not inked[i - 1]):
            runs.append([left + i, left + i + 1])
        elif has_ink:
            runs[-1][1] = left + i + 1
    letters = [(a, b) for a, b in runs if b - a > 2]
    heights = []
    colours = {}
    for a, b in letters:
        points = [p for p in ink if a <= p[0] < b]
        heights.append(max(y for _, y in points) - min(y for _, y in points) + 1)
        for p in points:
            colours[pixels[p]] = colours.get(pixels[p], 0) + 1
    return {
        "ground": list(ground),
        "letters": len(letters),
        # The median letter gives the text's height, whatever a caret touching the last letter or a
        # colon among digits does to one of them.
        "letter_height": sorted(heights)[len(heights) // 2] if heights else 0,
        "ink_colour": list(max(colours, key=colours.get)) if colours else None,
    }


def measure_region(args):
    """A rectangle of a window's client area: a digest of its pixels, so that two views of it can be
    compared, and the number of its pixels within --tolerance of --colour on every channel."""
    window = given_window(args)
    left, top, width, height = (int(v) for v in args.rect.split(","))
    reference = tuple(int(v) for v in args.colour.split(",")) if args.colour else None
    screen = Screen()
    digest = hashlib.sha1()
    near_count = 0
    for y in range(window.y + top, window.y + top + height):
        x0, x1 = window.x + left, window.x + left + width
        if 0 <= y < screen.height and 0 <= x0 and x1 <= screen.width:
            # A row on the screen at once: the same bytes as pixel by pixel.
            digest.update(screen.data[(y * screen.width + x0) * 3 : (y * screen.width + x1) * 3])
        else:
            for x in range(x0, x1):
                digest.update(bytes(c & 0xFF for c in screen.pixel(x, y)))
        if reference:
            near_count += sum(1 for x in range(x0, x1) if near(screen.pixel(x, y), reference, args.tolerance))
    return {"digest": digest.hexdigest(), "pixels": width * height, "near": near_count}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command",
                        choices=["layout", "board", "select", "play", "ink", "region", "locate", "find"])
    parser.add_argument("--density", type=int, default=1,
                        help="the screen's density as a whole multiple of 96 pixels per inch")
    parser.add_argument("--client", help="the main window's client area on the screen: x,y,width,height")
    parser.add_argument("--size", help="find: width x height")
    parser.add_argument("--gone", action="store_true", help="find: wait until no such rectangle shows")
    parser.add_argument("--window", type=int, help="window id (default: the program's largest window)")
    parser.add_argument("--timeout", type=float, default=90, help="seconds for the whole command")
    parser.add_argument("--move-timeout", type=float, default=30, help="play: seconds for one move to settle")
    parser.add_argument("--max-moves", type=int, help="play: stop after this many moves")
    parser.add_argument("--columns", type=int, help="board: wait until the board has this many live columns")
    parser.add_argument("--end-shot", help="play: save the screen at the end of the game as this PNG")
    parser.add_argument("--shot", help="select: save the screen showing the marks as this PNG")
    parser.add_argument("--rect", help="ink, region: left,top,width,height in the window's client area")
    parser.add_argument("--colour", help="region: count the pixels near this r,g,b")
    parser.add_argument("--tolerance", type=int, default=30, help="region: largest difference a channel")
    args = parser.parse_args()
    global PANEL_HEIGHT, BOTTOM_MARGIN, SIDE_MARGINS
    PANEL_HEIGHT, BOTTOM_MARGIN, SIDE_MARGINS = (v * args.density for v in (PANEL_HEIGHT, BOTTOM_MARGIN,
                                                                           SIDE_MARGINS))
    if "DISPLAY" not in os.environ:
        print("screen_player: DISPLAY is not set", file=sys.stderr)
        return 1
    try:
        deadline = time.monotonic() + args.timeout
        if args.command == "ink":
            result = measure_ink(args)
        elif args.command == "region":
            result = measure_region(args)
        elif args.command == "locate":
            while (window := locate_main_window(Screen())) is None:
                if time.monotonic() > deadline:
                    raise PlayerError("no paint box with the emblem's ground on the screen")
                time.sleep(0.1)
            result = {"client": [window.x, window.y, window.width, window.height]}
        elif args.command == "find":
            colour = tuple(int(v) for v in args.colour.split(","))
            width, height = (int(v) for v in args.size.split("x"))
            while ((found := find_rectangle(Screen(), colour, width, height)) is None) != args.gone:
                if time.monotonic() > deadline:
                    raise PlayerError(f"a {width}x{height} rectangle edged in {colour} is "
                                      + ("still on the screen" if args.gone else "not on the screen"))
                time.sleep(0.1)
            result = {"x": found[0], "y": found[1]} if found else {"gone": True}
        else:
            layout = Layout(given_window(args))
            if args.command == "layout":
                result = check_layout(layout, args)
            elif args.command == "board":
                board, _ = read_board_at_rest(layout, time.monotonic() + args.timeout, args.columns)
                result = {"columns": len(board), "board": board, "text": board_text(board).split("\n")}
            elif args.command == "select":
                result = select(layout, args)
            else:
                result = play(layout, args)
    except PlayerError as exc:
        print(f"screen_player {args.command}: {exc}", file=sys.stderr)
        return 1
    print(json.dumps(result, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
