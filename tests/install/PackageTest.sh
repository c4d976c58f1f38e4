#!/usr/bin/env bash
# The Debian package, built the Debian way from the source as it stands (tools/package.sh): lintian
# finds nothing to say, not even informational; the package holds the program in /usr/games,
# hardened and stripped (its debug symbols in the -dbgsym package), its manual page, which renders
# without a warning, a valid desktop entry and AppStream metadata; it is the project's version and
# depends on the fonts the game asks for.
# Usage: PackageTest.sh <source dir> <project version>
# Needs debhelper, lintian, desktop-file-utils, appstream and groff-base (tools/deps.sh test).
set -euo pipefail
source=$1 version=$2
app_id=io.github.brumziki.Brumziki
source "$(dirname "$0")/../kit/checks.sh"
need dpkg-buildpackage dh lintian desktop-file-validate appstreamcli groff readelf

bash "$source/tools/package.sh" "$work/out" >/dev/null
arch=$(dpkg --print-architecture)
deb=$work/out/brumziki_${version}_$arch.deb
[ -f "$deb" ] || { echo "FAIL: no brumziki_${version}_$arch.deb (is debian/changelog at $version?)" >&2; exit 1; }
[ -f "$work/out/brumziki-dbgsym_${version}_$arch.deb" ] || failed "no -dbgsym package"

# Every tag, informational ones included, fails the test.
lintian --info --display-info --fail-on error,warning,info "$work/out/brumziki_${version}_$arch.changes" \
    2> >(grep -v 'running with root privileges' >&2) >"$work/lintian" || true
if [ -s "$work/lintian" ]; then
    failed "lintian:"
    sed 's/^/  /' "$work/lintian" >&2
fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root
files=$(cd "$root" && find . ! -type d | sed 's/^\.//' | LC_ALL=C sort)
for file in /usr/games/brumziki /usr/share/man/man6/brumziki.6.gz /usr/share/doc/brumziki/copyright \
    /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
    grep -qx "$file" <<<"$files" || failed "the package lacks $file"
done
[ -z "$(grep -v -e '^/usr/games/brumziki$' -e '^/usr/share/' <<<"$files")" ] ||
    failed "the package installs outside /usr/games/brumziki and /usr/share: $(grep -v -e "^/usr/games/brumziki$" -e "^/usr/share/" <<<"$files")"

# Hardened: a position-independent executable, its relocations read-only and bound at start,
# buffer checks of the C library and the stack protector linked in; stripped.
program=$root/usr/games/brumziki
readelf -h "$program" | grep -q 'Type: *DYN' || failed "the program is not position-independent"
readelf -lW "$program" | grep -q GNU_RELRO || failed "the program has no read-only relocations (RELRO)"
readelf -d "$program" | grep -q 'BIND_NOW' || failed "the program is not linked with BIND_NOW"
symbols=$(readelf --dyn-syms -W "$program")
grep -q '__[a-z]*_chk@' <<<"$symbols" || failed "no fortified C library function (_FORTIFY_SOURCE)"
grep -q '__stack_chk_fail@' <<<"$symbols" || failed "no stack protector"
! readelf -S "$program" | grep -qE '\.symtab|\.debug_|\.comment' || failed "the program is not stripped"

man=$work/brumziki.6
gzip -dc "$root/usr/share/man/man6/brumziki.6.gz" >"$man"
for device in utf8 ascii ps; do
    output=$(LC_ALL=C.UTF-8 groff -man -ww -z -T"$device" "$man" 2>&1) || true
    [ -z "$output" ] || failed "groff -T$device warns on the manual page: $output"
done

output=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) ||
    failed "desktop-file-validate: $output"
[ -z "$output" ] || failed "desktop-file-validate: $output"
# What the pedantic validator says beyond errors and warnings is listed in README.
output=$(appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    failed "appstreamcli validate: $output"
! grep -E '^[EW]:' <<<"$output" || failed "appstreamcli validate: $output"

# The fonts the game asks fontconfig for are the fonts-* packages of the run list of tools/deps.sh.
depends=$(dpkg-deb -f "$deb" Depends)
for font in $(sed -n '/^packages=(/,/)/p' "$source/tools/deps.sh" | grep -o 'fonts-[a-z0-9.+-]*'); do
    grep -qE "(^|, )$font(,|$| )" <<<"$depends" || failed "the package does not depend on $font: $depends"
done

finish "package: $(basename "$deb") built, lintian silent, contents, hardening, manual page and metadata checked"
