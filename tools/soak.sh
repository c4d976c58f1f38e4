#!/usr/bin/env bash
# Plays N whole games (default 200) through the real windows on the headless backend, in the
# AddressSanitizer + UndefinedBehaviorSanitizer build, checking the game's invariants after every
# event; prints the games played, the endings by kind and the peak memory at game 100 and at the end.
#   bash tools/soak.sh [games]
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-200}
bash tools/deps.sh test
# The sanitizer build is Clang's, as the test command makes it (tools/test.sh).
[ -f build-clang/CMakeCache.txt ] ||
  cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBRUM_SANITIZE=ON -DBRUM_FUZZ=ON -DBRUM_BENCH=OFF
cmake --build build-clang -j "$(nproc)" --target brum_soak
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
  build-clang/tests/view/brum_soak "$games"
