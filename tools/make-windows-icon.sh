#!/usr/bin/env bash
# Packs the desktop icon's PNGs (dist/icons/hicolor, made by tools/make-pictures.sh) into the Windows
# icon file dist/windows/brumziki.ico, which the program's resources carry. Each size is stored as the
# PNG it is (Windows reads PNG entries of icons since Vista), so the file is the same on every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" - "$root/dist/icons/hicolor" "$root/dist/windows/brumziki.ico" <<'PY'
import struct, sys
icons, out = sys.argv[1], sys.argv[2]
sizes = [16, 32, 48, 64, 128, 256]
images = [open(f"{icons}/{n}x{n}/apps/io.github.brumziki.Brumziki.png", "rb").read() for n in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
directory = b""
for size, png in zip(sizes, images):
    side = 0 if size == 256 else size  # 0 stands for 256 in an icon directory
    directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
with open(out, "wb") as f:
    f.write(header + directory + b"".join(images))
PY
