#!/usr/bin/env bash
# Runs a Windows program under Wine: the Windows build's emulator for its tests and code generators.
# The prefix is outside the clone (by default in the cache, made on the first start, which takes a
# few seconds; a lock keeps tests started side by side from making it twice), Wine's own messages
# are off, and Wine asks for no extra components. Wine's server stays up for half a minute after
# its last program ends: a start with the server up takes a tenth of a second, one without it
# several seconds, and a test run starts a program for every test.
#
#   bash tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/brumziki/wine/tests}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# One regional format for every start, the game's own (Russian: the tests know its short date); a
# start in another than the prefix was last used with makes Wine rewrite the prefix's settings first,
# which takes half a minute.
export LC_ALL=${BRUM_WINE_LOCALE:-ru_RU.UTF-8}
if [ ! -f "$WINEPREFIX/.ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init >/dev/null 2>&1
      wineserver --wait
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
wineserver -p30 >/dev/null 2>&1 || true # already up: it keeps its own time
exec wine "$@"
