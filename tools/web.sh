#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (index.html, index.js, index.wasm, the
# favicon and the fonts' licences) and serves that folder on http://localhost:8000.
#
#   bash tools/web.sh          build, then serve until Ctrl+C
#   bash tools/web.sh build    build only
#   bash tools/web.sh serve    serve what was built (PORT=8000 by default)
#   bash tools/web.sh bench    build, then measure the page in headless Chromium (bench/web/)
#
# FreeType is built for WebAssembly once, into the third-party cache (tools/third-party/web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
# Emscripten's tools are node programs that need Debian's node modules, whichever node runs them.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ "$mode" != serve ]; then
  [ "${BRUM_SKIP_DEPS:-0}" = 1 ] || bash tools/deps.sh web
  freetype=$(bash tools/third-party/web.sh)
  if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$freetype" -DCMAKE_FIND_ROOT_PATH="$freetype"
  fi
  cmake --build build-web -j "${BRUM_JOBS:-2}"
  echo "The site: $PWD/build-web/site"
fi

if [ "$mode" = bench ]; then
  exec /usr/bin/python3 bench/web/web_bench.py build-web/site
fi

if [ "$mode" != build ]; then
  port=${PORT:-8000}
  echo "Serving the game on http://localhost:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
