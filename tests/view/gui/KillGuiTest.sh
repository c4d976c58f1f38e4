#!/usr/bin/env bash
# Results survive an abrupt end, in a real window under a private Xvfb: a game is played to its end
# and the program is killed (SIGKILL) a second after the end banner shows, yet "Scores.tbl" holds the
# result, whole and with no temporary file left; a second run plays another game and is told to
# terminate (SIGTERM) while the hall of fame is open: it ends with status 0 and the file holds both
# results, best first.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"

# The folder beside the program is writable, so the user's data folder must stay untouched.
export XDG_DATA_HOME=$work/data

# Beside the program there is only the program, its results file and the lock file of its saves: no
# temporary file of a save.
only_program_and_results() {
    local files
    files=$(cd "$work/run" && LC_ALL=C ls -A | tr '\n' ' ')
    [ "$files" = "Scores.tbl Scores.tbl.lock brumziki " ] || fail "the program's folder holds: $files"
    [ ! -e "$XDG_DATA_HOME" ] || fail "the program wrote into the user's data folder: $(find "$XDG_DATA_HOME")"
}

start_xvfb 1920x1080

# --- First run: killed a second after the end banner shows.
start_app
enter_name "вася"
play_game
seen_at=$(field "$result" end.seen_at) # when the player first saw the end
first_removed=$removed
first_seconds=$((finished - started + 1))
# The moment of the kill is the test's choice, not a wait: whatever the program does after the end
# is seen, a kill then must lose nothing.
"$py" -c 'import sys, time; time.sleep(max(0.0, float(sys.argv[1]) + 1 - time.time()))' "$seen_at"
kill -KILL "$apppid"
wait_for_exit "after SIGKILL"
[ "$app_status" -eq 137 ] || fail "the program was to be killed by SIGKILL, it ended with status $app_status"
check_result_lines "$work/run/Scores.tbl" "$first_seconds" "$first_removed ВАСЯ" ||
    fail "after SIGKILL, Scores.tbl does not hold the game's result"
only_program_and_results

# --- Second run: another game, then SIGTERM while the hall of fame is open after it.
restart_app
enter_name "петя"
play_game
wait_hall
shot kill-hall-before-sigterm
kill -TERM "$apppid"
wait_for_exit "after SIGTERM with the hall of fame open"
[ "$app_status" -eq 0 ] || fail "after SIGTERM the program ended with status $app_status, expected 0"
# Best first; an equal score stands below the one entered before it.
if [ "$removed" -gt "$first_removed" ]; then
    order=("$removed ПЕТЯ" "$first_removed ВАСЯ")
else
    order=("$first_removed ВАСЯ" "$removed ПЕТЯ")
fi
check_result_lines "$work/run/Scores.tbl" "$((finished - started + 1 > first_seconds ? finished - started + 1 : first_seconds))" \
    "${order[@]}" || fail "after SIGTERM, Scores.tbl does not hold both results, best first"
only_program_and_results
echo "kill passed"
