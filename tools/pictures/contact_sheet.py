#!/usr/bin/python3
"""Draws the contact sheet of the game's pictures into one PNG: every picture at its own size, the
piece pictures fitted into board cells of a 1920x1080 and a 1000x700 window (plain and with the
selection's shading), and mock-ups of the main window and the hall of fame built from them.

Cells are composed the way the board draws them: the kind's fill, the picture stretched without
smoothing into the fitted rectangle, then, when marked, the group's outline and every pixel with
x + y odd turned black; colours pass through 5-6-5 precision as in the board's bitmaps.
"""
import random
import struct
import subprocess
import sys
from pathlib import Path

KIND_COLOURS = {1: (255, 255, 0), 2: (128, 0, 128), 3: (0, 128, 0), 4: (0, 0, 255), 5: (0, 255, 0)}
OLIVE = (128, 128, 0)
PANEL_HEIGHT = 121


class Image:
    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [fill] * (width * height)

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            row = y * self.width
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[row + x] = colour

    def draw(self, source, left, top, key=None, scale=1):
        """Unscaled (or whole-number enlarged) copy; pixels of colour key are left out."""
        for y in range(source.height * scale):
            for x in range(source.width * scale):
                colour = source.get(x // scale, y // scale)
                if colour != key:
                    self.put(left + x, top + y, colour)

    def stretch(self, source, left, top, right, bottom, sx=0, sy=0, sw=None, sh=None):
        """Nearest-pixel stretch of a source rectangle into a destination rectangle."""
        sw = source.width if sw is None else sw
        sh = source.height if sh is None else sh
        w, h = right - left, bottom - top
        if w <= 0 or h <= 0:
            return
        for y in range(h):
            src_y = sy + y * sh // h
            for x in range(w):
                self.put(left + x, top + y, source.get(sx + x * sw // w, src_y))

    def crop(self, left, top, width, height, fill=(0, 0, 0)):
        out = Image(width, height, fill)
        for y in range(height):
            for x in range(width):
                if 0 <= left + x < self.width and 0 <= top + y < self.height:
                    out.put(x, y, self.get(left + x, top + y))
        return out


def read_bmp(path):
    """The palette BMPs the picture script writes (4 and 8 bits, bottom-up)."""
    data = Path(path).read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    header = struct.unpack_from("<I", data, 14)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    used = struct.unpack_from("<I", data, 46)[0] or (1 << bits)
    if bits not in (4, 8):
        sys.exit(f"{path}: {bits} bits per pixel; the sheet reads 4 and 8")
    palette = []
    for i in range(used):
        b, g, r, _ = data[14 + header + 4 * i:14 + header + 4 * i + 4]
        palette.append((r, g, b))
    stride = (width * bits + 31) // 32 * 4
    image = Image(width, abs(height))
    for row in range(abs(height)):
        y = abs(height) - 1 - row if height > 0 else row
        line = data[offset + row * stride:offset + (row + 1) * stride]
        for x in range(width):
            if bits == 8:
                index = line[x]
            else:
                index = line[x // 2] >> 4 if x % 2 == 0 else line[x // 2] & 15
            image.put(x, y, palette[index])
    return image


def to565(colour):
    r, g, b = colour
    r5, g6, b5 = r >> 3, g >> 2, b >> 3
    return (r5 << 3 | r5 >> 2, g6 << 2 | g6 >> 4, b5 << 3 | b5 >> 2)


def fitted(cell_width, cell_height, picture):
    """The picture's rectangle inside a cell at (0, 0), by the board's fitting rule."""
    ratio = picture.height / picture.width
    w, h = cell_width - 5, int(cell_width * ratio)
    if h > cell_height:
        h, w = cell_height - 5, int(cell_height / ratio)
    left = cell_width // 2 - w // 2
    top = cell_height // 2 - h // 2
    return left, top, left + w, top + h


def draw_cell(target, left, top, cell_width, cell_height, kind, pieces, marked=False, edges=()):
    """One cell as the board composes it; edges: which of 'ltrb' get the group's outline."""
    if kind:
        target.fill(left, top, left + cell_width, top + cell_height, to565(KIND_COLOURS[kind]))
        pl, pt, pr, pb = fitted(cell_width, cell_height, pieces[kind])
        target.stretch(pieces[kind], left + pl, top + pt, left + pr, top + pb)
        for y in range(top + pt, top + pb):
            for x in range(left + pl, left + pr):
                target.put(x, y, to565(target.get(x, y)))
    if marked:
        right, bottom = left + cell_width, top + cell_height
        black = (0, 0, 0)
        # A 2-pixel pen centred on the edge; only what falls inside the cell shows.
        for y in range(top, bottom):
            for x in range(left, right):
                on_edge = (("l" in edges and x <= left) or ("r" in edges and x >= right - 1) or
                           ("t" in edges and y <= top) or ("b" in edges and y >= bottom - 1))
                if on_edge or (x + y) % 2 == 1:
                    target.put(x, y, black)


def cell_size(client_width, client_height):
    return (client_width - 5) // 15, (client_height - PANEL_HEIGHT - 5) // 10


def board_mockup(pieces, emblem, banner, glyphs, labels, origin):
    """The main window at a 1000x700 client area: the black panel with the banner and buttons, the
    board over the emblem, a few cells already cleared and one group selected."""
    client_width, client_height = 1000, 700
    cw, ch = cell_size(client_width, client_height)
    window = Image(client_width, client_height, to565((0xF0, 0xF0, 0xF0)))
    window.fill(0, 0, client_width, PANEL_HEIGHT, (0, 0, 0))
    window.draw(banner, 0, 0)
    buttons = [("Новая игра", 12, 12, 133, 32, "newgame"), ("Доска почёта", 148, 12, 149, 32, "halloffame"),
               ("Новый игрок", 300, 12, 141, 32, "newplayer"), ("Выход", 328, 52, 112, 32, "exit")]
    for caption, x, y, w, h, glyph in buttons:
        bevel(window, x, y, w, h)
        window.draw(glyph_cell(glyphs[glyph], 0), x + 10, y + h // 2 - 8, key=OLIVE)
        labels.append((origin[0] + x + 32, origin[1] + y + 23, 16, "#000000", caption))
    for text, x, y, colour in [("Счёт", 582, 19, "#ffffff"), ("Процент", 564, 35, "#ffffff"),
                               ("Время", 671, 19, "#ffffff"), ("Игрок", 578, 59, "#ffffff")]:
        labels.append((origin[0] + x, origin[1] + y, 11, colour, text))
    labels.append((origin[0] + 612, origin[1] + 19, 11, "#00ff00", "37"))
    labels.append((origin[0] + 712, origin[1] + 36, 32, "#00ff00", "02:41"))
    # The paint box and its background: the emblem's ground, the emblem centred and stretched.
    pb_width, pb_height = cw * 15 + 2, client_height - PANEL_HEIGHT - 5
    pb_left = client_width // 2 - pb_width // 2
    back = Image(pb_width, pb_height, to565(emblem.get(0, emblem.height - 1)))
    ew = round((pb_height - 50) * emblem.width / emblem.height)
    el = pb_width // 2 - ew // 2
    back.stretch(emblem, el, 25, el + ew, pb_height - 25)
    back.pixels = [to565(c) for c in back.pixels]
    board = Image(pb_width, pb_height)
    board.draw(back, 0, 0)
    rng = random.Random(7)
    kinds = [[rng.randint(1, 5) for _ in range(10)] for _ in range(15)]
    for column in range(15):  # the game has been going: the upper rows are thinning out
        for row in range(10 - (3 + rng.randint(0, 5) if column in range(4, 12) else rng.randint(0, 2)), 10):
            kinds[column][row] = 0
    # Select the largest group, as a player might.
    group = max((find_group(kinds, c, r) for c in range(15) for r in range(10) if kinds[c][r]), key=len)
    for column in range(15):
        for row in range(10):
            left = column * cw + 1
            top = pb_height - (row + 1) * ch
            edges = ""
            if (column, row) in group:
                k = kinds[column][row]
                same = lambda c, r: 0 <= c < 15 and 0 <= r < 10 and kinds[c][r] == k
                edges = "".join(e for e, (dc, dr) in zip("lrbt", ((-1, 0), (1, 0), (0, -1), (0, 1)))
                                if not same(column + dc, row + dr))
            draw_cell(board, left, top, cw, ch, kinds[column][row], pieces, (column, row) in group, edges)
    window.draw(board, pb_left, PANEL_HEIGHT)
    return window


def find_group(kinds, column, row):
    kind, group, todo = kinds[column][row], set(), [(column, row)]
    while todo:
        c, r = todo.pop()
        if (c, r) in group or not (0 <= c < 15 and 0 <= r < 10) or kinds[c][r] != kind:
            continue
        group.add((c, r))
        todo += [(c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)]
    return group


def bevel(target, x, y, w, h):
    """The raised one-pixel edge the picture buttons show: white top and left, grey bottom and right."""
    for i in range(w):
        target.put(x + i, y, (255, 255, 255))
        target.put(x + i, y + h - 1, (128, 128, 128))
    for i in range(h):
        target.put(x, y + i, (255, 255, 255))
        target.put(x + w - 1, y + i, (128, 128, 128))


def glyph_cell(glyph, index):
    return glyph.crop(index * 16, 0, 16, 16)


def hall_mockup(emblem, banner, glyphs, labels, origin):
    """The hall-of-fame dialog: the banner with its two buttons, the emblem's middle under the table."""
    dialog = Image(541, 388)
    dialog.draw(banner, 0, 0)
    for caption, x, glyph in [("Закрыть", 16, "exit"), ("Очистить", 144, "clear")]:
        bevel(dialog, x, 8, 120, 40)
        dialog.draw(glyph_cell(glyphs[glyph], 0), x + 10, 20, key=OLIVE)
        labels.append((origin[0] + x + 34, origin[1] + 34, 16, "#000000", caption))
    middle = emblem.crop((emblem.width - 541) // 2, (emblem.height - 267) // 2, 541, 267)
    dialog.draw(middle, 0, 121)
    rows = [("ИГРОК", "СЧЁТ", "ВРЕМЯ", "ДАТА", 26, "#000000"),
            ("ВАСИЛИСА", "150", "02:05", "14.03.25", 24, "#ff0000"),
            ("ПЕТЯ", "142", "03:00", "12.03.25", 22, "#008000"),
            ("МАША", "131", "03:00", "12.03.25", 22, "#008000"),
            ("ИВАН", "127", "03:00", "11.03.25", 22, "#008000"),
            ("ОЛЯ", "118", "03:00", "10.03.25", 20, "#0000ff")]
    y = 1
    for i, (name, score, time, date, height, colour) in enumerate(rows):
        if i == 2:  # the last result entered
            dialog.fill(16, 128 + y - 1, 529, 128 + y + height + 1, (0, 255, 0))
        size = height * 87 // 100  # cell height to character height
        for dx, tint in ((0, "#ffffff"), (-1, colour)):
            labels.append((origin[0] + 26 + dx, origin[1] + 128 + y + dx + size, size, tint, name))
            for centre, text in ((296, score), (386, time), (476, date)):
                labels.append((origin[0] + centre - len(text) * size * 3 // 10 + dx,
                               origin[1] + 128 + y + dx + size, size, tint, text))
        y = 50 if i == 0 else y + height + 5
    return dialog


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: contact_sheet.py <assets folder> <output.png>")
    assets, output = Path(sys.argv[1]), sys.argv[2]
    pieces = {k: read_bmp(assets / f"piece{k}.bmp") for k in range(1, 6)}
    emblem = read_bmp(assets / "emblem.bmp")
    banner = read_bmp(assets / "banner.bmp")
    icon = read_bmp(assets / "icon.bmp")
    glyphs = {p.stem[len("glyph_"):]: read_bmp(p) for p in sorted(assets.glob("glyph_*.bmp"))}

    sheet = Image(1700, 2160, (0xD8, 0xD8, 0xD8))
    labels = []

    def title(x, y, text):
        labels.append((x, y, 18, "#202020", text))

    # 1. Every picture at its own size.
    title(20, 30, "Pieces, own size")
    x = 20
    for k in range(1, 6):
        sheet.draw(pieces[k], x, 45)
        x += pieces[k].width + 20
    title(x + 20, 30, "Glyphs, own size and x4")
    gy = 45
    for name, glyph in glyphs.items():
        sheet.draw(glyph, x + 20, gy)
        sheet.draw(glyph, x + 70, gy, scale=4)
        labels.append((x + 210, gy + 40, 14, "#202020", name))
        gy += 70
    title(x + 330, 30, "Icon, and keyed")
    sheet.draw(icon, x + 340, 45)
    sheet.draw(icon, x + 420, 45, key=icon.get(0, icon.height - 1))
    title(x + 340, 150, "Glyphs over the banner and on clLime")
    for i, (name, glyph) in enumerate(glyphs.items()):
        sheet.draw(banner.crop(20, 20, 32, 20), x + 340 + i * 40, 160)
        sheet.draw(glyph_cell(glyph, 0), x + 342 + i * 40, 162, key=OLIVE)
        sheet.fill(x + 340 + i * 40, 185, x + 340 + i * 40 + 36, 205, (0, 255, 0))
        sheet.draw(glyph_cell(glyph, 1), x + 342 + i * 40, 187, key=OLIVE)

    # 2. The pieces in board cells: two window sizes, plain and selected.
    y = 520
    for client in ((1920, 1080), (1000, 700)):
        cw, ch = cell_size(*client)
        title(20, y - 10, f"Cells of a {client[0]}x{client[1]} window ({cw}x{ch}): plain, then selected")
        x = 20
        for marked in (False, True):
            for k in range(1, 6):
                draw_cell(sheet, x, y, cw, ch, k, pieces, marked, "ltrb" if marked else "")
                x += cw + 6
            x += 24
        y += ch + 40

    # 3. Emblem and banner at their own size.
    title(20, y, "Emblem, own size")
    sheet.draw(emblem, 20, y + 12)
    title(660, y, "Banner, own size (buttons lie over x 12..440, y 12..83)")
    sheet.draw(banner, 660, y + 12)
    title(660, y + 160, "Hall of fame, with its table over the emblem's middle")
    sheet.draw(hall_mockup(emblem, banner, glyphs, labels, (660, y + 172)), 660, y + 172)
    y += 640

    # 4. The main window at 1000x700.
    title(20, y, "Main window, client 1000x700: a game under way, one group selected")
    sheet.draw(board_mockup(pieces, emblem, banner, glyphs, labels, (20, y + 12)), 20, y + 12)

    ppm = b"P6 %d %d 255\n" % (sheet.width, sheet.height) + bytes(c for p in sheet.pixels for c in p)
    command = ["convert", "ppm:-", "-font", "Liberation-Sans"]
    for lx, ly, size, colour, text in labels:
        command += ["-pointsize", str(size),
                    "-fill", colour, "-annotate", f"+{lx}+{ly}", text]
    command.append(output)
    subprocess.run(command, input=ppm, check=True)


if __name__ == "__main__":
    main()
