#!/usr/bin/python3
"""Writes the game's BMP files in exact formats: rendered pictures quantised to an 8-bit palette
with their ground colour kept exact, and 16-colour glyphs from pixel-art text.

ImageMagick reads the rendered PNGs and picks the palette; this script owns the file layout, so the
bit depth, palette size and ground colour never depend on what ImageMagick chooses to write.
"""
import argparse
import struct
import subprocess
import sys


def read_rgb(path, extra=()):
    """Pixels of an image as a list of (r, g, b) tuples, through ImageMagick, with its size."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, *extra, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    if len(raw) != width * height * 3:
        sys.exit(f"{path}: expected {width}x{height} pixels, got {len(raw)} bytes")
    pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    return width, height, pixels


def parse_colour(text):
    text = text.lstrip("#")
    if len(text) != 6:
        sys.exit(f"bad colour {text!r}: want RRGGBB")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def write_bmp(path, width, height, bits, palette, rows):
    """Bottom-up BMP with a BITMAPINFOHEADER and its palette. rows: top row first, each a list of
    palette indices."""
    if len(palette) != 1 << bits:
        sys.exit(f"{path}: a {bits}-bit picture needs {1 << bits} palette entries")
    palette_bytes = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    stride = (width * bits + 31) // 32 * 4
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 8:
            line += bytes(row)
        else:
            for x in range(0, width, 2):
                high = row[x]
                low = row[x + 1] if x + 1 < width else 0
                line.append(high << 4 | low)
        line += bytes(stride - len(line))
        body += line
    offset = 14 + 40 + len(palette_bytes)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 3780, 3780,
                       len(palette), 0)
    with open(path, "wb") as out:
        out.write(header + info + palette_bytes + body)


def quantise(args):
    """A rendered picture to an 8-bit, 256-colour BMP. Pixels that are exactly the ground colour
    in the rendering stay exactly that colour, so a picture meets its surroundings without a seam."""
    ground = parse_colour(args.ground)
    width, height, original = read_rgb(args.input)
    if args.size and args.size != f"{width}x{height}":
        sys.exit(f"{args.input}: rendered at {width}x{height}, wanted {args.size}")
    dither = ["-dither", "FloydSteinberg"] if args.dither else ["+dither"]
    _, _, reduced = read_rgb(args.input, ["-alpha", "off", *dither, "-colors", "255"])
    counts = {}
    for source, colour in zip(original, reduced):
        if source != ground:
            counts[colour] = counts.get(colour, 0) + 1
    counts.pop(ground, None)
    colours = sorted(counts, key=lambda c: (-counts[c], c))
    if len(colours) > 255:
        sys.exit(f"{args.input}: {len(colours)} colours after quantising")
    palette = [ground] + colours + [(0, 0, 0)] * (255 - len(colours))
    index = {colour: i for i, colour in enumerate(palette[:1 + len(colours)])}
    indices = [0 if source == ground else index[colour] for source, colour in zip(original, reduced)]
    if args.bottom_left_ground and indices[(height - 1) * width] != 0:
        sys.exit(f"{args.input}: the bottom-left pixel is not the ground colour")
    rows = [indices[y * width:(y + 1) * width] for y in range(height)]
    write_bmp(args.output, width, height, 8, palette, rows)


def grey_of(colour):
    """The disabled look of a glyph colour: its brightness, lifted and flattened toward a light grey,
    in steps of 16 so a glyph's greys stay few."""
    r, g, b = colour
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    level = int(round((88 + luma * 0.62) / 16)) * 16
    level = min(level, 0xF0)
    return (level, level, level)


def glyph(args):
    """Pixel-art text to a 32x16, 4-bit, 16-colour glyph: the enabled cell as drawn, the disabled
    cell in greys derived from it, both on the ground colour (clOlive); with --double, 64x32."""
    ground = (0x80, 0x80, 0x00)
    legend = {}
    art = []
    with open(args.input, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("colour "):
                _, symbol, value = line.split()[:3]
                legend[symbol] = parse_colour(value)
            else:
                if len(line) != 16:
                    sys.exit(f"{args.input}:{number}: a glyph row is 16 characters, got {len(line)}")
                art.append(line)
    if len(art) != 16:
        sys.exit(f"{args.input}: a glyph has 16 rows, got {len(art)}")
    legend["."] = ground
    for row in art:
        for symbol in row:
            if symbol not in legend:
                sys.exit(f"{args.input}: colour {symbol!r} is not in the legend")
    if art[15][0] != ".":
        sys.exit(f"{args.input}: the bottom-left pixel must be ground")
    if args.double:
        art = scale2x(art)
    size = len(art)
    enabled = [[legend[s] for s in row] for row in art]
    disabled = [[ground if c == ground else grey_of(c) for c in row] for row in enabled]
    colours = [ground]
    for row in enabled + disabled:
        for colour in row:
            if colour not in colours:
                colours.append(colour)
    if len(colours) > 16:
        sys.exit(f"{args.input}: {len(colours)} colours with the greys; 16 at most")
    palette = colours + [(0, 0, 0)] * (16 - len(colours))
    index = {colour: i for i, colour in enumerate(colours)}
    rows = [[index[c] for c in enabled[y]] + [index[c] for c in disabled[y]] for y in range(size)]
    write_bmp(args.output, 2 * size, size, 4, palette, rows)


def scale2x(art):
    """Pixel art at twice its size for dense screens, each pixel made four whose corners follow the
    edges around it (a corner takes the colour its two neighbours on that side share, unless the
    other two agree too), so diagonals step one small pixel at a time instead of two."""
    n = len(art)
    at = lambda x, y: art[min(max(y, 0), n - 1)][min(max(x, 0), n - 1)]
    out = [[None] * (2 * n) for _ in range(2 * n)]
    for y in range(n):
        for x in range(n):
            p, a, b, c, d = at(x, y), at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            e = [p, p, p, p]
            if c == a and c != d and a != b:
                e[0] = a
            if a == b and a != c and b != d:
                e[1] = b
            if d == c and d != b and c != a:
                e[2] = c
            if b == d and b != a and d != c:
                e[3] = d
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e[0], e[1]
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e[2], e[3]
    return ["".join(row) for row in out]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    q = commands.add_parser("quantise")
    q.add_argument("input")
    q.add_argument("output")
    q.add_argument("--ground", required=True, help="RRGGBB kept exact")
    q.add_argument("--size", help="WIDTHxHEIGHT the rendering must have")
    q.add_argument("--dither", action="store_true")
    q.add_argument("--bottom-left-ground", action="store_true")
    q.set_defaults(run=quantise)
    g = commands.add_parser("glyph")
    g.add_argument("input")
    g.add_argument("output")
    g.add_argument("--double", action="store_true", help="twice the size (64x32), for dense screens")
    g.set_defaults(run=glyph)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
