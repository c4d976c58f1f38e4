#!/usr/bin/env bash
# Two copies of the game running at once from one folder, so on one "Scores.tbl", each on a screen
# of its own under a private Xvfb. Both start while the file is empty; the first plays a game to
# its end, then the second does: the second's hall of fame shows both results, and after both
# have ended (the first one first, though it never read the second's result) the file holds both,
# best first.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"

# Each copy's screen, process and main window, by the copy's name.
declare -A screen_of pid_of main_of
switch_to() { # name: the copy the steps that follow work with
    export DISPLAY=${screen_of[$1]}
    apppid=${pid_of[$1]}
    main=${main_of[$1]}
}
note_copy() { # name
    screen_of[$1]=$DISPLAY
    pid_of[$1]=$apppid
    main_of[$1]=$main
}

# The second row of the hall of fame's table (y = 79 to 101 of the table, at (16, 128)): its
# letters, none when the table holds one result.
second_row_letters() {
    field "$(ink "$hall" 16,206,513,24)" letters
}

start_xvfb 1920x1080
start_app
enter_name "анна"
note_copy first
start_xvfb 1920x1080 beside
instance=second launch_app "$work/run/brumziki"
enter_name "борис"
note_copy second

# --- The first copy's game: its hall of fame shows its one result.
switch_to first
play_game
first_removed=$removed
most_seconds=$((finished - started + 1))
wait_hall
[ "$(second_row_letters)" -eq 0 ] || fail "the first copy's hall of fame shows a second result"
close_hall

# --- The second copy's game, saved after the first copy's: its hall of fame shows both results.
switch_to second
play_game
second_removed=$removed
most_seconds=$((finished - started + 1 > most_seconds ? finished - started + 1 : most_seconds))
wait_hall
[ "$(second_row_letters)" -gt 0 ] || fail "the second copy's hall of fame does not show the first copy's result"
close_hall

# --- The first copy leaves first, then the second; best first, an equal score below the one
# entered before it.
switch_to first
leave_with_escape_enter
switch_to second
leave_with_escape_enter
if [ "$second_removed" -gt "$first_removed" ]; then
    order=("$second_removed БОРИС" "$first_removed АННА")
else
    order=("$first_removed АННА" "$second_removed БОРИС")
fi
check_result_lines "$work/run/Scores.tbl" "$most_seconds" "${order[@]}" ||
    fail "Scores.tbl does not hold both copies' results, best first"
echo "two players passed"
