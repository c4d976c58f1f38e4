#!/usr/bin/env bash
# Builds the libraries the browser build links against (FreeType) for WebAssembly with Emscripten,
# from Debian's source of the version the Linux build uses, into the third-party cache, once: a
# second run finds the installed library and prints its folder at once.
#
#   bash tools/third-party/web.sh     prints the install prefix (…/web/freetype-VERSION)
#
# The browser backend draws on one canvas through Emscripten's own html5 API, so SDL is not built.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cache=${BRUM_THIRD_PARTY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brumziki/third-party}
# Emscripten's tools are node programs that need Debian's node modules, whichever node runs them.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

source_dir=$(bash "$here/tools/debian-source.sh" libfreetype-dev)
version=$(basename "$source_dir")
version=${version#freetype-}
prefix="$cache/web/freetype-$version"
if [ -f "$prefix/.built" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/web/.build.XXXXXX" 2>/dev/null || { mkdir -p "$cache/web" && mktemp -d "$cache/web/.build.XXXXXX"; })
trap 'rm -rf "$work"' EXIT
# TrueType text only: no compressed fonts, no PNG glyphs, no shaping library, size over speed.
emcmake cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$work/install" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DBUILD_SHARED_LIBS=OFF >&2
cmake --build "$work/build" -j "${BRUM_JOBS:-2}" >&2
cmake --install "$work/build" >&2
touch "$work/install/.built"
rm -rf "$prefix"
mv "$work/install" "$prefix"
echo "$prefix"
