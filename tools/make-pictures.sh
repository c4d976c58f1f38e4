#!/usr/bin/env bash
# Regenerates every picture of assets/ from its editable source in assets/sources/: the five piece
# pictures, the emblem and the banner (SVG, rendered by rsvg-convert, quantised to an 8-bit palette),
# the button glyphs (pixel-art text, 4-bit) and the window icon (8-bit, its ground transparent); and
# the desktop icon in dist/icons/ (PNG at the icon theme's sizes, with an alpha channel, and an SVG).
# Needs rsvg-convert (librsvg2-bin), ImageMagick, Debian's python3 and the Play font (fonts-play).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/assets/sources
out=$root/assets
python=/usr/bin/python3
[ -x "$python" ] || python=python3
bmptool() { "$python" "$root/tools/pictures/bmptool.py" "$@"; }
for tool in rsvg-convert convert identify; do
  command -v "$tool" >/dev/null || { echo "make-pictures: $tool is missing (see tools/deps.sh)" >&2; exit 1; }
done
fc-list | grep -q 'Play:style=Bold' || { echo "make-pictures: the Play font is missing (fonts-play)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Piece pictures: kind, size, ground = the kind's fill colour on the board (clYellow, clPurple,
# clGreen, clBlue, clLime), so a cell reads as one colour with a creature on it.
pieces=(
  "1 95x167 ffff00"
  "2 63x123 800080"
  "3 95x189 008000"
  "4 77x78  0000ff"
  "5 81x239 00ff00"
)
# Each picture also has a double-size copy ("name@2x.bmp") drawn from the same source, which dense
# screens show (shrunk smoothly by the program where the screen is less than twice as dense).
double() { # WIDTHxHEIGHT -> twice each side
  echo "$((2 * ${1%x*}))x$((2 * ${1#*x}))"
}
for piece in "${pieces[@]}"; do
  read -r kind size ground <<<"$piece"
  for scale in 1 2; do
    at=$size suffix=""
    [ "$scale" = 2 ] && at=$(double "$size") suffix="@2x"
    rsvg-convert -b "#$ground" -w "${at%x*}" -h "${at#*x}" "$src/figure$kind.svg" -o "$work/piece$kind.png"
    bmptool quantise "$work/piece$kind.png" "$out/piece$kind$suffix.bmp" --size "$at" --ground "$ground" \
      --bottom-left-ground
  done
done

# The emblem keeps its flat grey ground exact: the board's background is filled with that colour.
rsvg-convert "$src/emblem.svg" -o "$work/emblem.png"
bmptool quantise "$work/emblem.png" "$out/emblem.bmp" --size 619x594 --ground a0a0a0 --dither \
  --bottom-left-ground

rsvg-convert "$src/banner.svg" -o "$work/banner.png"
bmptool quantise "$work/banner.png" "$out/banner.bmp" --size 541x119 --ground 000000 --dither

rsvg-convert -z 2 "$src/emblem.svg" -o "$work/emblem2.png"
bmptool quantise "$work/emblem2.png" "$out/emblem@2x.bmp" --size 1238x1188 --ground a0a0a0 --dither \
  --bottom-left-ground
rsvg-convert -z 2 "$src/banner.svg" -o "$work/banner2.png"
bmptool quantise "$work/banner2.png" "$out/banner@2x.bmp" --size 1082x238 --ground 000000 --dither

for glyph in "$src"/glyphs/*.txt; do
  name=$(basename "$glyph" .txt)
  bmptool glyph "$glyph" "$out/glyph_$name.bmp"
  bmptool glyph "$glyph" "$out/glyph_$name@2x.bmp" --double
done

# The icon's ground is its transparent colour (clFuchsia), read from its bottom-left pixel.
rsvg-convert -b '#ff00ff' "$src/icon.svg" -o "$work/icon.png"
bmptool quantise "$work/icon.png" "$out/icon.bmp" --size 64x64 --ground ff00ff --bottom-left-ground

echo "make-pictures: wrote $(ls "$out"/*.bmp | wc -l) pictures into assets/"

# The desktop icon: the same source made self-contained (the theme folder has no figure1.svg beside
# it) and drawn on real transparency, named after the application id as the desktop entry asks.
icons=$root/dist/icons/hicolor
icon_name=io.github.brumziki.Brumziki
mkdir -p "$icons/scalable/apps"
"$python" "$root/tools/pictures/flatten_svg.py" "$src/icon.svg" "$icons/scalable/apps/$icon_name.svg"
for size in 16 32 48 64 128 256; do
  mkdir -p "$icons/${size}x$size/apps"
  rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$icon_name.svg" \
    -o "$icons/${size}x$size/apps/$icon_name.png"
done
echo "make-pictures: wrote the desktop icon at 6 sizes and as SVG into dist/icons/"
