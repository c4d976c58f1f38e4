#!/usr/bin/env bash
# Plays one whole game of the built program in a real window under a private Xvfb, by looking at the
# screen (screen_player.py), until no group is left; then checks the end banner, the hall of fame
# opening by itself and closing on a key, the exit by Escape and Enter, and the one result line in
# "Scores.tbl": the pieces removed, the seconds played, the date and the name typed, in CP1251.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"

start_xvfb 1920x1080
start_app
enter_name "вася"

# --- A whole game, a double-click at a time.
play_game ${BRUM_GUI_SHOTS:+--end-shot "$BRUM_GUI_SHOTS/end-banner.png"}

# --- The banner: red text over the upper half of the board, seen on the screen where the board
# came to rest (the hall of fame covers the middle of it a second later).
start_red=$(field "$result" start_red)
end_red=$(field "$result" end.red)
echo "red pixels in the board's upper half: $start_red before the first move, $end_red at the end"
[ "$start_red" -lt 1500 ] || fail "the board showed $start_red red pixels before the game ended"
[ "$end_red" -ge 1500 ] || fail "the end shows only $end_red red pixels in the upper half of the board: no banner"

# --- The hall of fame opens by itself after the end (a second after it, which the end-to-end
# tests hold on their virtual clock: here a busy machine's delays would blur it), with our result
# highlighted on its first row; any key closes it.
wait_hall
shot hall-of-fame
# The first row's band runs from y = 49 to 75 of the table, which starts at (16, 128); left of the
# name it is plain lime.
band=$("$py" "$player" ink --window "$hall" --rect 17,178,8,24)
[ "$(field "$band" ground)" = "[0, 255, 0]" ] ||
    fail "the hall of fame does not highlight its first row: $band"
close_hall

# --- Leave, and find the one result.
leave_with_escape_enter
"$py" - "$work/run/Scores.tbl" "$removed" "$((finished - started + 1))" <<'EOF' ||
import sys, time
data = open(sys.argv[1], "rb").read()
removed, most_seconds = int(sys.argv[2]), min(180, int(sys.argv[3]))
lines = data.split(b"\r\n")
if len(lines) != 2 or lines[1] != b"" or b"\n" in lines[0] or b"\r" in lines[0]:
    sys.exit(f"expected one line ending in CR LF, found {data!r}")
line = lines[0]
score, seconds, date, name = line[0:3], line[3:6], line[6:14], line[14:]
problems = []
if score != b"%03d" % removed:
    problems.append(f"score field {score!r}, expected the {removed} pieces removed")
if not seconds.isdigit() or not 1 <= int(seconds) <= most_seconds:
    problems.append(f"seconds field {seconds!r}, expected 001 to {most_seconds:03d}")
today = time.localtime()
if len(date) != 8 or not all(time.strftime(f, today).encode() in date for f in ("%d", "%m", "%y")):
    problems.append(f"date field {date!r} is not today's date in 8 characters")
if name != "ВАСЯ".encode("cp1251"):
    problems.append(f"name {name!r}, expected ВАСЯ in CP1251, {'ВАСЯ'.encode('cp1251')!r}")
if problems:
    sys.exit(f"line {line!r}: " + "; ".join(problems))
print(f"result line: {line!r}")
EOF
    fail "Scores.tbl does not hold the game's result"
echo "play passed"
