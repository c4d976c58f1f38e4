#!/usr/bin/env bash
# Starts the real program many times on a large, dense screen while the machine is kept busy, and
# reports how long each start took to map its windows (the main window and the name dialog over
# it). A start that maps them later than the limit counts as hung; the program is then left running
# until they appear, or the double limit, to tell a slow start from a lost wake-up.
#
#   bash tools/start-stress.sh [PROGRAM] [-n STARTS] [-l LIMIT_SECONDS]
#
# Defaults: build/app/brumziki, 200 starts, 5 s; a 3840 x 2160 Xvfb at Xft.dpi 192 and two busy loops.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/app/brumziki
starts=200
limit=5
while [ $# -gt 0 ]; do
    case $1 in
    -n) starts=$2; shift 2 ;;
    -l) limit=$2; shift 2 ;;
    *) program=$1; shift ;;
    esac
done
[ -x "$program" ] || { echo "start-stress: $program is not a program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "start-stress: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
echo "Xft.dpi: 192" | xrdb -nocpp -merge
for _ in 1 2; do
    bash -c 'while :; do :; done' &
    pids+=($!)
done

mkdir -p "$work/run" "$work/data"
cp "$program" "$work/run/brumziki"
mapped_windows() { xdotool search --onlyvisible --class brumziki 2>/dev/null | wc -l; }
now_ms() { date +%s%3N; }

times=()
hung=0
for i in $(seq "$starts"); do
    rm -f "$work/run/Scores.tbl"
    begin=$(now_ms)
    (cd "$work/run" && XDG_DATA_HOME="$work/data" exec ./brumziki >"$work/out" 2>"$work/err") &
    app=$!
    took=""
    while :; do
        elapsed=$(($(now_ms) - begin))
        if [ "$(mapped_windows)" -ge 2 ]; then took=$elapsed; break; fi
        [ "$elapsed" -lt $((limit * 2000)) ] || break
        kill -0 "$app" 2>/dev/null || { echo "start $i: the program ended: $(cat "$work/err")" >&2; break; }
        sleep 0.02
    done
    if [ -z "$took" ] || [ "$took" -gt $((limit * 1000)) ]; then
        hung=$((hung + 1))
        echo "start $i: windows mapped ${took:+after $took ms}${took:-not within $((limit * 2)) s}" >&2
    fi
    [ -n "$took" ] && times+=("$took")
    kill -TERM "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    # The next start begins once the last one's windows are gone.
    for _ in $(seq 250); do [ "$(mapped_windows)" -eq 0 ] && break; sleep 0.02; done
done

sorted=$(printf '%s\n' "${times[@]}" | sort -n)
count=$(wc -l <<<"$sorted")
median=$(sed -n "$(((count + 1) / 2))p" <<<"$sorted")
p95=$(sed -n "$(((count * 95 + 99) / 100))p" <<<"$sorted")
printf 'starts: %d, windows mapped within %d s: %d, later or never: %d\n' "$starts" "$limit" \
    "$((starts - hung))" "$hung"
printf 'time to both windows mapped (ms): min %s, median %s, 95th percentile %s, max %s\n' \
    "$(head -1 <<<"$sorted")" "$median" "$p95" "$(tail -1 <<<"$sorted")"
[ "$hung" -eq 0 ]
