#!/usr/bin/env bash
# Runs each fuzz target for a while (default 20 seconds) from its stored corpus in fuzz/corpus/, in
# the Clang build the test command makes (build-clang); what a run finds new goes to a temporary
# folder, so the stored corpora change only by hand. A finding stops the run with its report.
#   bash tools/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
[ -f build-clang/CMakeCache.txt ] || { echo "build-clang is missing: run tools/test.sh first" >&2; exit 1; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  cmake --build build-clang --target "$target" >/dev/null
  mkdir -p "$work/$target"
  if ! (cd "$work" && "$OLDPWD/build-clang/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
          "$work/$target" "$OLDPWD/$corpus") >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log" >&2
    echo "fuzz target $target failed (its input is in the lines above)" >&2
    exit 1
  fi
  echo "$target: $(sed -nE 's/^stat::number_of_executed_units: *//p' "$work/$target.log") inputs in ${seconds} s"
done
