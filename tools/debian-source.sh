#!/usr/bin/env bash
# Unpacks the Debian source package of a library the Linux build links against, at the version
# installed here, into the third-party cache, and prints the unpacked folder. The Windows and browser
# builds compile SDL2 and FreeType from these sources, so every platform runs the same versions.
#
#   bash tools/debian-source.sh BINARY-PACKAGE    e.g. libsdl2-dev, libfreetype-dev
#
# The cache is outside the clone ($BRUM_THIRD_PARTY_CACHE, by default ~/.cache/brumziki/third-party)
# and keyed by source package and version, so only a fresh machine downloads anything.
set -euo pipefail

binary=${1:?usage: debian-source.sh BINARY-PACKAGE}
cache=${BRUM_THIRD_PARTY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brumziki/third-party}

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# The source package and version behind the installed binary package.
read -r source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$binary")
upstream=${version#*:}
upstream=${upstream%-*}
upstream=${upstream%+dfsg*}
folder="$cache/src/$source-$version"
if [ -f "$folder/.unpacked" ]; then
  echo "$folder"
  exit 0
fi

# Source entries in a file of our own, beside the system's binary entries, so nothing of the
# machine's own lists changes; apt's lists are refreshed only when the entry is new.
list=/etc/apt/sources.list.d/brumziki-sources.sources
if [ ! -f "$list" ]; then
  suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
  as_root tee "$list" >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites $suites-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suites-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
fi
command -v dpkg-source >/dev/null || as_root env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends dpkg-dev >&2

work=$(mktemp -d "$cache/src/.fetch.XXXXXX" 2>/dev/null || { mkdir -p "$cache/src" && mktemp -d "$cache/src/.fetch.XXXXXX"; })
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -q --only-source "$source=$version" >&2)
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source-*" | head -n 1)
[ -n "$unpacked" ] || { echo "debian-source.sh: apt-get source $source=$version unpacked nothing" >&2; exit 1; }
echo "$upstream" > "$unpacked/.upstream-version"
touch "$unpacked/.unpacked"
rm -rf "$folder"
mv "$unpacked" "$folder"
echo "$folder"
