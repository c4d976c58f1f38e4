# Shared steps of the game's real-window tests, sourced by them on top of the test kit's start: the
# program copied into a fresh folder, typing, playing a game, and its results file read back.
# Needs: app (the built program).

source "$(dirname "${BASH_SOURCE[0]}")/../../kit/gui.sh"
failures=0
on_failure() { shot "failure-$(date +%H%M%S)"; }

# A fault that leaves the rest worth checking: reported now, the test fails at its end.
expect() { # condition-text message
    if ! eval "$1"; then
        echo "FAIL: $2" >&2
        failures=$((failures + 1))
    fi
}

# The program in a fresh folder of its own, so its "Scores.tbl" starts absent.
start_app() {
    mkdir -p "$work/run"
    rm -f "$work/run/Scores.tbl"
    restart_app
}

# The program copied into its folder again and started there, with whatever that folder holds.
restart_app() {
    cp "$app" "$work/run/brumziki"
    launch_app "$work/run/brumziki"
}

# Starts a program file from its own folder, through a wrapper command when one is given (the
# wrapper gets the program's path as its last argument and must end by exec'ing it, so that apppid
# is the program's own process), and waits for the main window and the name dialog over it. Its
# output goes to "$work/<name>.out" and ".err", where name is that of the instance (default app).
launch_app() { # program [wrapper words...]
    local program=$1 name=${instance:-app}
    shift
    (cd "$(dirname "$program")" && exec "$@" "$program" >"$work/$name.out" 2>"$work/$name.err") &
    apppid=$!
    wait_windows 2
    main=$(window_named "Брумзики")
    [ -n "$main" ] || fail "no main window titled Брумзики"
}

click_client() { # window x y: one left click at a point of the window's client area
    geometry "$1"
    xdotool mousemove $((X + $2)) $((Y + $3)) sleep 0.05 click 1
}

# The name dialog the program opens at start-up: the name typed in and confirmed with Enter.
enter_name() { # name
    wait_named "Имя игрока" >/dev/null
    type_russian "$1"
    xdotool key Return
    wait_windows 1
}

# A whole game from "Новая игра", a double-click at a time, by the screen player (given any more
# of its options); sets result, removed, and started and finished in whole seconds. The player's
# deadline lies beyond the game's three minutes: a player too slow meets the game's own end.
play_game() { # [player options...]
    click_client "$main" 78 28
    started=$(date +%s)
    result=$("$py" "$player" play --timeout 240 "$@") || fail "the game could not be played to its end"
    finished=$(date +%s)
    echo "played: $result" | cut -c1-300
    removed=$(field "$result" removed)
    [ "$(field "$result" outcome)" != playing ] || fail "the player stopped with groups left on the board"
    [ "$removed" -ge 2 ] || fail "no piece was removed"
}

# The hall of fame (its window in hall) once it has painted its table: the header's words show
# across the table's top (the table's paint box is at (16, 128) of the client area).
hall_painted() {
    local header
    header=$(ink "$hall" 16,128,513,30) || return 1
    [ "$(field "$header" letters)" -ge 10 ]
}
wait_hall() {
    hall=$(wait_named "Доска почёта")
    wait_until hall_painted || fail "the hall of fame did not paint its table's header"
}
close_hall() {
    xdotool key space
    wait_until window_gone "Доска почёта" || fail "a key did not close the hall of fame"
}

# The program in $work/run ended by Escape and Enter: it must have left its "Scores.tbl" beside
# itself.
leave_with_escape_enter() {
    end_with_escape_enter
    [ -f "$work/run/Scores.tbl" ] || fail "the program left no Scores.tbl beside itself"
}

# The results file holds exactly these results in this order, each line ending in CR LF and none
# other in the file: the score field is the pieces removed, the seconds field 001 to the most
# given, the date today's in 8 characters, and the name the given one in CP1251.
check_result_lines() { # file most-seconds "score name"...
    "$py" - "$@" <<'PYTHON'
import sys, time
path, most = sys.argv[1], min(180, int(sys.argv[2]))
expected = [(int(e.split(" ", 1)[0]), e.split(" ", 1)[1].encode("cp1251")) for e in sys.argv[3:]]
try:
    data = open(path, "rb").read()
except OSError as exc:
    sys.exit(f"{path}: {exc.strerror}")
lines = data.split(b"\r\n")
if lines[-1] != b"" or len(lines) != len(expected) + 1 or any(b"\r" in l or b"\n" in l for l in lines):
    sys.exit(f"expected {len(expected)} line(s), each ending in CR LF; the file holds {data!r}")
today = time.localtime()
problems = []
for line, (removed, name) in zip(lines, expected):
    score, seconds, date = line[0:3], line[3:6], line[6:14]
    if score != b"%03d" % removed:
        problems.append(f"{line!r}: score field {score!r}, expected the {removed} pieces removed")
    if not seconds.isdigit() or not 1 <= int(seconds) <= most:
        problems.append(f"{line!r}: seconds field {seconds!r}, expected 001 to {most:03d}")
    if len(date) != 8 or not all(time.strftime(f, today).encode() in date for f in ("%d", "%m", "%y")):
        problems.append(f"{line!r}: date field {date!r} is not today's date in 8 characters")
    if line[14:] != name:
        problems.append(f"{line!r}: name {line[14:]!r}, expected {name!r}")
if problems:
    sys.exit("\n".join(problems))
print(f"{path}: {lines[:-1]!r}")
PYTHON
}
