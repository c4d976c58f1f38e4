#!/usr/bin/env bash
# The install rules, checked on staged installs (DESTDIR) under three prefixes: the exact files and
# nothing else, the built program itself, a valid desktop entry and AppStream metadata that refer to
# each other and to the icon, icons of the right pixel sizes drawn from the committed SVG, and an
# uninstall that leaves the staging folder as it found it.
# Usage: InstallTest.sh <cmake> <build dir> <built program> <project version> <source dir>
#        [font licence file names...]  (a build that packs fonts installs their licences too)
# Needs desktop-file-utils, appstream, ImageMagick, librsvg2-bin and python3 (tools/deps.sh test).
set -euo pipefail
cmake=$1 build=$2 program=$3 version=$4 source=$5
font_licences=("${@:6}")
app_id=io.github.brumziki.Brumziki
sizes=(16 32 48 64 128 256)
source "$(dirname "$0")/../kit/checks.sh"
need desktop-file-validate appstreamcli identify compare rsvg-convert python3

expected_files() { # prefix
    local size name
    {
        echo "$1/bin/brumziki"
        echo "$1/share/man/man6/brumziki.6"
        echo "$1/share/applications/$app_id.desktop"
        echo "$1/share/metainfo/$app_id.metainfo.xml"
        echo "$1/share/icons/hicolor/scalable/apps/$app_id.svg"
        for size in "${sizes[@]}"; do
            echo "$1/share/icons/hicolor/${size}x$size/apps/$app_id.png"
        done
        for name in "${font_licences[@]}"; do
            echo "$1/share/doc/brumziki/$name"
        done
    } | LC_ALL=C sort
}

# Installs the game's component under prefix into a fresh staging folder and prints that folder.
stage() { # prefix
    local dest
    dest=$(mktemp -d "$work/stage.XXXXXX")
    if ! DESTDIR=$dest "$cmake" --install "$build" --prefix "$1" --component brumziki \
        >"$dest.log" 2>&1; then
        cat "$dest.log" >&2
        echo "FAIL: cmake --install --prefix $1 failed" >&2
        exit 1
    fi
    echo "$dest"
}

# The staging folder holds exactly the expected files under the prefix, and the program is the
# one that was built.
check_files() { # staging folder, prefix
    local actual
    actual=$(cd "$1" && find . ! -type d | sed 's/^\.//' | LC_ALL=C sort)
    if [ "$actual" != "$(expected_files "$2")" ]; then
        failed "prefix $2: the installed files differ from the expected list:"
        diff <(expected_files "$2") <(echo "$actual") | sed 's/^/  /' >&2 || true
        return
    fi
    [ -x "$1$2/bin/brumziki" ] || failed "prefix $2: bin/brumziki is not executable"
    cmp -s "$1$2/bin/brumziki" "$program" || failed "prefix $2: bin/brumziki is not the built program"
}

# Value of a key in the desktop entry's main group.
desktop_key() { # file key
    sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1"
}

check_desktop_entry() { # share folder
    local entry=$1/applications/$app_id.desktop output
    if ! output=$(desktop-file-validate "$entry" 2>&1) || grep -qiE 'error|warning' <<<"$output"; then
        failed "desktop-file-validate: $output"
    fi
    [ "$(desktop_key "$entry" Name)" = "Брумзики" ] || failed "desktop entry: Name is not Брумзики"
    [ "$(desktop_key "$entry" Categories)" = "Game;LogicGame;" ] ||
        failed "desktop entry: Categories are not Game;LogicGame;"
    [ "$(desktop_key "$entry" Icon)" = "$app_id" ] ||
        failed "desktop entry: Icon is not the installed icon's name $app_id"
    [ "$(desktop_key "$entry" Exec)" = brumziki ] || failed "desktop entry: Exec is not brumziki"
    # The window's class, so that a launcher or dock groups the running game with its entry.
    [ "$(desktop_key "$entry" StartupWMClass)" = brumziki ] ||
        failed "desktop entry: StartupWMClass is not the window class brumziki"
    [ -n "$(desktop_key "$entry" Comment)" ] || failed "desktop entry: no Comment"
}

check_metainfo() { # share folder
    local metainfo=$1/metainfo/$app_id.metainfo.xml output
    if ! output=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
        failed "appstreamcli validate: $output"
    fi
    grep -q "<id>$app_id</id>" "$metainfo" || failed "metainfo: the id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        failed "metainfo: the launchable is not the installed desktop entry"
    grep -q '<content_rating type="oars-1.1"' "$metainfo" || failed "metainfo: no content rating"
    # The newest release comes first; it must be the version being built and packaged.
    local newest
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
    [ "$newest" = "$version" ] ||
        failed "metainfo: the newest release is '$newest', the project's version is $version"
}

# Each PNG has its theme folder's pixel size, a transparent ground around the tile, and the pixels
# of the SVG drawn at that size; the SVG stands alone and is the picture script's output for the
# icon's source.
check_icons() { # share folder
    local icons=$1/icons/hicolor size png svg=$1/icons/hicolor/scalable/apps/$app_id.svg
    for size in "${sizes[@]}"; do
        png=$icons/${size}x$size/apps/$app_id.png
        [ "$(identify -format '%m %w %h' "$png")" = "PNG $size $size" ] ||
            failed "icon ${size}x$size: $(identify -format '%m %w %h' "$png"), not PNG $size $size"
        [ "$(identify -format '%[fx:p{0,0}.a]' "$png")" = 0 ] ||
            failed "icon ${size}x$size: the corner is not transparent"
        rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/drawn$size.png"
        # A small fuzz allows another librsvg's smoothing; a stale or foreign picture differs widely.
        compare -metric AE -fuzz 4% "$png" "$work/drawn$size.png" null: 2>/dev/null ||
            failed "icon ${size}x$size: not the SVG drawn at that size (rerun tools/make-pictures.sh)"
    done
    ! grep -q 'href' "$svg" || failed "icon SVG: refers to another file"
    python3 "$source/tools/pictures/flatten_svg.py" "$source/assets/sources/icon.svg" "$work/icon.svg"
    cmp -s "$svg" "$work/icon.svg" ||
        failed "icon SVG: not made from assets/sources/icon.svg (rerun tools/make-pictures.sh)"
}

# The package's prefix, a self-contained folder, and a home-like prefix whose path needs quoting.
for prefix in /usr /opt/brumziki "/home/игрок 1/.local"; do
    dest=$(stage "$prefix")
    check_files "$dest" "$prefix"
    if [ "$prefix" = /usr ]; then
        share=$dest/usr/share
    fi
done
check_desktop_entry "$share"
check_metainfo "$share"
check_icons "$share"

# The uninstall target removes the files and the folders the install made, and nothing else: a
# folder that was there before (empty or not) and a file of another program stay.
dest=$(mktemp -d "$work/uninstall.XXXXXX")
prefix=/opt/brumziki
mkdir -p "$dest$prefix/share/applications" "$dest$prefix/share/icons/hicolor/48x48/apps"
echo other >"$dest$prefix/share/icons/hicolor/48x48/apps/other.png"
before=$(cd "$dest" && find . | LC_ALL=C sort)
DESTDIR=$dest "$cmake" --install "$build" --prefix "$prefix" --component brumziki >"$dest.log" 2>&1 ||
    failed "install before the uninstall: $(cat "$dest.log")"
[ -x "$dest$prefix/bin/brumziki" ] || failed "install before the uninstall wrote no program"
if DESTDIR=$dest "$cmake" --build "$build" --target uninstall >"$dest.log" 2>&1; then
    after=$(cd "$dest" && find . | LC_ALL=C sort)
    [ "$after" = "$before" ] || {
        failed "uninstall did not leave the folder as it was before the install:"
        diff <(echo "$before") <(echo "$after") | sed 's/^/  /' >&2 || true
    }
else
    failed "the uninstall target failed: $(cat "$dest.log")"
fi

finish "install: staged under three prefixes, files, entry, metadata and icons checked"
