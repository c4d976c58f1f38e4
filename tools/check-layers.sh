#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own. The folder tree is the architecture:
# each folder may include its own headers and those of the folders listed for it here, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform/system]="platform/system"
  [platform/graphics]="platform/system platform/graphics"
  [platform/ui]="platform/system platform/graphics platform/ui"
  [platform/backends]="platform/system platform/graphics platform/ui platform/backends"
  [platform/forms]="platform/system platform/graphics platform/ui platform/forms"
  [game]="game"
  [controls]="platform/system platform/graphics platform/ui platform/forms controls"
  [results]="platform/system platform/graphics platform/ui platform/forms controls assets results"
  [view]="platform/system platform/graphics platform/ui platform/forms controls game results assets view"
  [assets]="assets"
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS=: read -r file line include; do
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
    case $header in */*) ;; *) continue ;; esac # a header beside the file
    ok=0
    for dir in ${allowed[$layer]}; do
      case $header in "$dir"/*) ok=1 ;; esac
    done
    if [ $ok = 0 ]; then
      echo "$file:$line: $layer may not include \"$header\"" >&2
      status=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" || true)
done

# SDL, and the X and Wayland libraries it runs on, belong to the SDL backend's folder.
while IFS= read -r file; do
  case $file in platform/backends/sdl/*) continue ;; esac
  echo "$file: only platform/backends/sdl/ may include SDL or X" >&2
  status=1
done < <(grep -rlE --include='*.h' --include='*.cpp' '#[[:space:]]*include[[:space:]]*[<"](SDL|X11/|wayland-)' \
           platform game controls results view app assets 2>/dev/null || true)

[ $status = 0 ] || echo "layering check failed: see the lines above" >&2
exit $status
