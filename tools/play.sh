#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh run
[ -f build-play/CMakeCache.txt ] || cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DBRUM_TESTS=OFF -DBRUM_BENCH=OFF
cmake --build build-play -j "$(nproc)" --target brumziki
exec build-play/app/brumziki "$@"
