#!/usr/bin/env bash
# The Windows build: cross-compiles build-windows/brumziki.exe with MinGW-w64, against SDL2 and
# FreeType built for Windows from Debian's sources (tools/third-party/windows.sh, cached outside the
# clone), and runs on Windows 10 and 11 with nothing else installed.
#
#   bash tools/windows.sh              build the program
#   bash tools/windows.sh --test       build it with the tests and run them under Wine (label windows)
#   bash tools/windows.sh --package    build the player's program (no tests, no asserts) and make the
#                                      portable zip and the installer in build-windows-release/
#
# The tests' program keeps its asserts; the packaged one is built apart, as released.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
case $mode in build | --test | --package) ;; *) echo "usage: windows.sh [--test | --package]" >&2; exit 2 ;; esac
jobs=${BRUM_JOBS:-$(nproc)}

prefixes=$(bash tools/third-party/windows.sh -j "$jobs" | paste -sd ';')

configure() { # folder, cmake arguments...
  local dir=$1; shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DBRUM_WINDOWS_PREFIXES="$prefixes" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" \
    -DCMAKE_C_FLAGS_RELEASE="-O2" "$@"
}

case $mode in
build)
  configure build-windows
  cmake --build build-windows -j "$jobs" --target brumziki
  ;;
--test)
  configure build-windows
  cmake --build build-windows -j "$jobs"
  # Each test program runs whole under Wine; what GoogleTest counted is summed from CTest's log.
  (cd build-windows && ctest --output-on-failure -j "$jobs" --timeout 600 -L windows)
  awk '/^\[  PASSED  \] [0-9]+ test/ { passed += $4 } /^\[  SKIPPED \] [0-9]+ test/ { skipped += $4 }
       END { printf "Under Wine: %d tests passed, %d skipped\n", passed, skipped }' \
    build-windows/Testing/Temporary/LastTest.log
  ;;
--package)
  configure build-windows-release -DBRUM_TESTS=OFF
  cmake --build build-windows-release -j "$jobs" --target brumziki windows_packages
  ;;
esac
