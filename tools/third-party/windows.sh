#!/usr/bin/env bash
# Builds the libraries the Windows build links against, with MinGW-w64, from Debian's own sources of
# the versions the Linux build uses: SDL2 and FreeType (tools/debian-source.sh unpacks them), and
# GoogleTest for the tests (from libgtest-dev's /usr/src/googletest). Each goes, built once, into
# the third-party cache outside the clone:
#
#   <cache>/windows/<package>-<version>/      a static library with its headers and CMake files
#
# and is reused while that folder is complete; only a fresh machine, or a new version, builds anything.
# Prints the prefixes, one a line, for CMAKE_PREFIX_PATH.
#
#   bash tools/third-party/windows.sh [-j N]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

jobs=2
[ "${1:-}" = -j ] && jobs=${2:?-j needs a number}
cache=${BRUM_THIRD_PARTY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brumziki/third-party}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Release builds of static libraries, in a temporary folder beside the final one. The install is
# staged there (DESTDIR) for the final prefix, which its pkg-config files name, and is renamed into
# place once complete, so a build stopped halfway is never taken for a finished one.
build_cmake_package() { # name, version, source folder, cmake arguments...
  local name=$1 version=$2 source=$3; shift 3
  local prefix="$cache/windows/$name-$version"
  if [ -f "$prefix/.built" ]; then
    echo "$prefix"
    return
  fi
  mkdir -p "$cache/windows"
  local work
  work=$(mktemp -d "$cache/windows/.build-$name.XXXXXX")
  echo "Building $name $version for Windows in $work" >&2
  cmake -S "$source" -B "$work/build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$work/build" -j "$jobs" >&2
  DESTDIR="$work/stage" cmake --install "$work/build" >&2
  touch "$work/stage/$prefix/.built"
  rm -rf "$prefix"
  mv "$work/stage/$prefix" "$prefix"
  rm -rf "$work"
  echo "$prefix"
}

# The upstream version behind a Debian source folder (written there by debian-source.sh).
source_version() { # folder
  basename "$1" | sed 's/^[^-]*-//'
}

# SDL2: video and events only. The game draws into window surfaces (no renderer needed for that, but
# it stays for the software renderer's sake), plays no sound and reads no controllers.
build_sdl2() {
  local src
  src=$(bash tools/debian-source.sh libsdl2-dev)
  build_cmake_package sdl2 "$(source_version "$src")" "$src" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_D3D=OFF \
    -DSDL_DIRECTX=OFF -DSDL_XINPUT=OFF -DSDL_WASAPI=OFF
}

# FreeType: TrueType outlines only, without the compression and image libraries it can use.
build_freetype() {
  local src
  src=$(bash tools/debian-source.sh libfreetype-dev)
  build_cmake_package freetype "$(source_version "$src")" "$src" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}

# GoogleTest, for the unit and e2e tests that run under Wine, in the tests' own C++ standard (its
# printers of char8_t strings exist only there).
build_gtest() {
  local version
  version=$(dpkg-query -W -f='${Version}' libgtest-dev)
  build_cmake_package googletest "$version" /usr/src/googletest -DBUILD_GMOCK=OFF -DCMAKE_CXX_STANDARD=20
}

build_sdl2
build_freetype
build_gtest
