#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage -b -us -uc, by debian/rules) in a
# temporary copy of the source, so the source folder stays as it was and builds side by side never
# meet, and puts what it makes into a folder (default: out/ in the source): brumziki_<version>_<arch>.deb,
# the -dbgsym package with the debug symbols, the .buildinfo and the .changes.
# Usage: bash tools/package.sh [output folder]
# Needs the build dependencies of debian/control: `sudo apt-get build-dep ./` in the source.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$source/out}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source as it stands, changes not yet committed included, without build folders: the files
# git knows or would add, or, outside a git clone, everything but build folders and the output.
mkdir "$work/brumziki"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar -c --null -T - -f -) | tar -x -C "$work/brumziki"
else
    tar -c -C "$source" --exclude=./.git --exclude='./build*' --exclude=./out --exclude=./obj-\* . |
        tar -x -C "$work/brumziki"
fi

(cd "$work/brumziki" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$work/build.log" 2>&1 || {
    tail -40 "$work/build.log" >&2
    echo "dpkg-buildpackage failed (the last lines of its log above)" >&2
    exit 1
}
mkdir -p "$out"
cp "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out/"
ls -1 "$work"/*.deb "$work"/*.changes | sed "s|^$work/|$out/|"
