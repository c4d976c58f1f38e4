#!/usr/bin/env bash
# Where the real program keeps its results, on a private Xvfb: installed under the player's
# ~/.local, where it could write beside itself, in the player's data folder; the same program alone
# in a folder of its own (built or unpacked there), beside itself. Each run ends by SIGTERM, the
# orderly end, whose save makes the results file at the place this run keeps it.
# Usage: UserInstallGuiTest.sh <cmake> <build dir> <built program>
set -euo pipefail
cmake=$1 build=$2 app=$(realpath "$3")
source "$(dirname "$0")/../view/gui/common.sh"

home=$work/home
prefix=$home/.local
results=$home/.local/share/brumziki
mkdir -p "$home" "$work/unpacked"
if ! DESTDIR= "$cmake" --install "$build" --prefix "$prefix" --component brumziki >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "cmake --install --prefix $prefix failed"
fi
cp "$app" "$work/unpacked/brumziki"

# Starts the program as a desktop would, for the player whose home is $home, and ends it by SIGTERM.
run_and_terminate() { # program
    launch_app "$1" env --default-signal=TERM -u XDG_DATA_HOME HOME="$home"
    kill -TERM "$apppid"
    wait_for_exit "after SIGTERM"
    [ "$app_status" -eq 0 ] || fail "$1 ended with exit status $app_status after SIGTERM"
}

start_xvfb 1024x768
run_and_terminate "$prefix/bin/brumziki"
[ -f "$results/Scores.tbl" ] || fail "installed under ~/.local, the program left no Scores.tbl in $results"
[ "$(ls -A "$prefix/bin")" = brumziki ] ||
    fail "installed under ~/.local, the program wrote beside itself: $(ls -A "$prefix/bin" | tr '\n' ' ')"

rm -r "$results"
run_and_terminate "$work/unpacked/brumziki"
[ -f "$work/unpacked/Scores.tbl" ] || fail "alone in its folder, the program left no Scores.tbl beside itself"
[ ! -e "$results" ] || fail "alone in its folder, the program wrote into the player's data folder"
echo "results: installed under ~/.local in $results, alone in its folder beside itself"
