#!/usr/bin/env bash
# Start-up to the main window mapped, peak memory and idle CPU of the player's build, beside a peer of
# the same genre and beside the least an SDL program costs to map a window of the same size, all in
# one run (../shared/tools/startup.sh measures each, median of N runs).
#
#   bash tools/startup-compare.sh [-n RUNS]      (BRUM_STARTUP_TOOL names startup.sh if it is elsewhere)
#
# The floor is a few lines of C that initialise SDL's video, create one window, fill and present its
# surface and wait for events, under the same session settings the game uses (no session bus is
# started for it). What the game costs above the floor is ours; the floor itself is SDL's and the X
# libraries'.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=9
[ "${1:-}" = -n ] && runs=$2
startup=${BRUM_STARTUP_TOOL:-../shared/tools/startup.sh}
[ -f "$startup" ] || { echo "startup-compare: $startup not found" >&2; exit 1; }
peer=/usr/games/sgt-samegame
[ -x "$peer" ] || { echo "startup-compare: $peer not found (apt-get install sgt-puzzles)" >&2; exit 1; }

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBRUM_TESTS=OFF -DBRUM_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target brumziki >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build-release/app/brumziki "$work/"
cat >"$work/floor.c" <<'EOF'
#include <SDL.h>
#include <stdlib.h>
int main(int argc, char **argv) {
  int w = argc > 2 ? atoi(argv[1]) : 800, h = argc > 2 ? atoi(argv[2]) : 600;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Surface *s = SDL_GetWindowSurface(win);
  SDL_FillRect(s, NULL, 0xc0c0c0);
  SDL_UpdateWindowSurface(win);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT)
    if (e.type == SDL_WINDOWEVENT) SDL_UpdateWindowSurface(win);
  SDL_Quit();
  return 0;
}
EOF
# shellcheck disable=SC2046
cc -O2 -o "$work/floor" "$work/floor.c" $(pkg-config --cflags --libs sdl2)

# The floor's window takes the size the game's main window takes on startup.sh's 1920 x 1080 screen.
for cmd in "$peer 15x10c5s1" "$work/brumziki" \
  "env DBUS_SESSION_BUS_ADDRESS=disabled: $work/floor 1913 1054"; do
  printf '== %s\n' "${cmd##*/}"
  # shellcheck disable=SC2086
  bash "$startup" -n "$runs" -- $cmd | tail -1
done
