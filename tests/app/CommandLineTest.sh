#!/usr/bin/env bash
# The command line, on the built program with no display at all (none is opened for these): --help
# and --version print and end with status 0 (1 when the output cannot be written), anything else ends with a one-line error and status 2.
# Usage: CommandLineTest.sh <program> <project version>
set -euo pipefail
program=$1 version=$2
source "$(dirname "$0")/../kit/checks.sh"

# A copy in a folder of its own, so the results file the help names is known.
mkdir "$work/run"
cp "$program" "$work/run/brumziki"
run() { # env-words... -- arguments...: sets status, out, err
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "${environment[@]}" "$work/run/brumziki" "$@" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

# --- The help: what the game is, how to play, where the results are, in the user's language.
#     locale                   words it must hold
cases=(
    "LANG=C                    |Usage: brumziki|puzzle game|Double-click|--version"
    "LANG=en_GB.UTF-8          |Usage: brumziki|puzzle game|Double-click|--version"
    "LANG=ru_RU.UTF-8          |Запуск: brumziki|головоломка|Двойной щелчок|--version"
    "LANG=C LC_MESSAGES=ru_RU  |Запуск: brumziki|головоломка|Двойной щелчок|--version"
    "LANG=ru_RU LC_ALL=C.UTF-8 |Usage: brumziki|puzzle game|Double-click|--version"
)
for c in "${cases[@]}"; do
    IFS='|' read -r -a parts <<<"$c"
    read -r -a locale <<<"${parts[0]}"
    run -u LC_ALL -u LC_MESSAGES "${locale[@]}" -- --help
    [ "$status" -eq 0 ] || failed "--help under ${parts[0]}ended with status $status"
    [ -z "$err" ] || failed "--help under ${parts[0]}wrote to the error output: $err"
    for word in "${parts[@]:1}"; do
        grep -qF -- "$word" <<<"$out" || failed "--help under ${parts[0]}does not say '$word':
$out"
    done
    grep -qxF "  $work/run/Scores.tbl" <<<"$out" ||
        failed "--help under ${parts[0]}does not name $work/run/Scores.tbl as the results file"
done
# A copy that cannot write beside itself keeps its results in the user's data folder, and says so.
chmod a-w "$work/run"
if [ ! -w "$work/run" ]; then
    run XDG_DATA_HOME="$work/data" LANG=C -- --help
    grep -qxF "  $work/data/brumziki/Scores.tbl" <<<"$out" ||
        failed "--help of a read-only copy does not name $work/data/brumziki/Scores.tbl:
$out"
fi
chmod u+w "$work/run"

# --- The version.
run -- --version
[ "$status" -eq 0 ] && [ "$out" = "brumziki $version" ] && [ -z "$err" ] ||
    failed "--version: status $status, printed '$out', error output '$err'"

# --- Output that cannot be written (a full disk, a closed output): status 1 and the reason on the
#     error output, never a silent success.
for args in --help --version; do
    for target in full closed; do
        status=0
        if [ $target = full ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY "$work/run/brumziki" "$args" >/dev/full 2>"$work/err" || status=$?
        else
            env -u DISPLAY -u WAYLAND_DISPLAY "$work/run/brumziki" "$args" >&- 2>"$work/err" || status=$?
        fi
        err=$(cat "$work/err")
        [ "$status" -eq 1 ] || failed "$args into a $target output ended with status $status, expected 1"
        grep -qF "cannot write to the standard output" <<<"$err" ||
            failed "$args into a $target output gave no message: '$err'"
    done
done

# --- Anything else: one line on the error output naming the argument, nothing printed, status 2.
for args in "-h" "--helps" "play" "--version --help" "--help extra" ""; do
    read -r -a words <<<"$args"
    [ ${#words[@]} -gt 0 ] || words=("")
    run -- "${words[@]}"
    offending=${words[-1]}
    [ "${words[0]}" = --version ] || [ "${words[0]}" = --help ] || offending=${words[0]}
    [ "$status" -eq 2 ] || failed "'$args' ended with status $status, expected 2"
    [ -z "$out" ] || failed "'$args' printed: $out"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "'$offending'" <<<"$err" ||
        failed "'$args' did not give one line naming '$offending': $err"
done

finish "command line passed"
