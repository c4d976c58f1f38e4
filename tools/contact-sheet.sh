#!/usr/bin/env bash
# Draws the contact sheet of every picture in assets/ into the PNG named on the command line: each
# picture at its own size, the pieces fitted into the board cells of a 1920x1080 and a 1000x700
# window (plain and selected), and mock-ups of the main window and the hall of fame.
# Needs ImageMagick, Debian's python3 and Liberation Sans (fonts-liberation2).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 <output.png>" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$root/tools/pictures/contact_sheet.py" "$root/assets" "$1"
echo "contact-sheet: wrote $1"
