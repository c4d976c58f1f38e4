# Shared steps of the game's real-window tests, sourced by them: a private Xvfb, the program copied
# into a fresh folder, finding its windows, typing, screenshots, and an orderly end.
# Needs: app (the built program), and sets work, xvfb, apppid, app_status, DISPLAY.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
player="$here/screen_player.py"
# Debian's python3 (tools/deps.sh installs it) when there is one: a version manager's shim earlier
# on the PATH can cost half a second a start, and these tests start Python often.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
work=$(mktemp -d)
xvfb=""
apppid=""
helpers="" # background jobs of the test itself
failures=0

cleanup() {
    local pid
    for pid in $helpers $apppid $xvfb; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
    return 0
}
trap cleanup EXIT

# A screenshot kept where BRUM_GUI_SHOTS names a folder (for a person to look at), else nowhere.
shot() { # name
    [ -n "${BRUM_GUI_SHOTS:-}" ] || return 0
    mkdir -p "$BRUM_GUI_SHOTS"
    import -window root "$BRUM_GUI_SHOTS/$1.png"
}

fail() {
    echo "FAIL: $*" >&2
    shot "failure-$(date +%H%M%S)"
    [ -s "$work/app.err" ] && sed 's/^/  program: /' "$work/app.err" >&2
    exit 1
}

# A fault that leaves the rest worth checking: reported now, the test fails at its end.
expect() { # condition-text message
    if ! eval "$1"; then
        echo "FAIL: $2" >&2
        failures=$((failures + 1))
    fi
}

source "$here/../../kit/xvfb.sh"

windows() { xdotool search --onlyvisible --class brumziki 2>/dev/null || true; }
# The program's visible window with this title (xdotool's own title search misses Cyrillic).
window_named() {
    local w
    for w in $(windows); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w" && return 0
    done
    return 0
}
wait_windows() { # count [seconds]
    local tries=$(((${2:-10}) * 10))
    for _ in $(seq "$tries"); do
        [ "$(windows | wc -l)" -eq "$1" ] && return 0
        # A program that has ended shows nothing more: say so at once rather than at the time-out.
        [ -z "$apppid" ] || kill -0 "$apppid" 2>/dev/null || fail "the program ended while $1 window(s) were awaited"
        sleep 0.1
    done
    fail "expected $1 window(s) of the program, have $(windows | wc -l)"
}
wait_named() { # title [seconds]: prints the window id
    local tries=$(((${2:-10}) * 10)) id
    for _ in $(seq "$tries"); do
        id=$(window_named "$1")
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    fail "no window '$1' appeared"
}
geometry() { # window: sets X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1")"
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
# is the program's own process), and waits for the main window and the name dialog over it.
launch_app() { # program [wrapper words...]
    local program=$1
    shift
    (cd "$(dirname "$program")" && exec "$@" "$program" >"$work/app.out" 2>"$work/app.err") &
    apppid=$!
    wait_windows 2
    main=$(window_named "Брумзики")
    [ -n "$main" ] || fail "no main window titled Брумзики"
}

# Cyrillic is typed on a Russian layout, as a user would switch: letting xdotool remap keys on the
# fly instead loses keys.
type_russian() { # text
    setxkbmap -layout ru
    sleep 0.2
    xdotool type --delay 60 "$1"
    setxkbmap -layout us
    sleep 0.2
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
# of its options); sets result, removed, and started and finished in whole seconds.
play_game() { # [player options...]
    click_client "$main" 78 28
    started=$(date +%s)
    result=$("$py" "$player" play --timeout 150 "$@") || fail "the game could not be played to its end"
    finished=$(date +%s)
    echo "played: $result" | cut -c1-300
    removed=$(field "$result" removed)
    [ "$(field "$result" outcome)" != playing ] || fail "the player stopped with groups left on the board"
    [ "$removed" -ge 2 ] || fail "no piece was removed"
}

# A field of the player's JSON output, by a dotted path (end.red); lists and objects as JSON.
field() { # json path
    "$py" - "$1" "$2" <<'EOF'
import json, sys
value = json.loads(sys.argv[1])
for key in sys.argv[2].split("."):
    value = value[key]
print(json.dumps(value) if isinstance(value, (list, dict)) else value)
EOF
}

# Escape asks the exit question (its default answer is Yes), Enter answers it: the program ends
# with exit status 0.
end_with_escape_enter() {
    xdotool key Escape
    wait_windows 2 5
    xdotool key Return
    wait_app_end 10 "after Escape and Enter"
    [ "$app_status" -eq 0 ] || fail "the program ended with exit code $app_status"
}

# The same, for a program in $work/run, which must have left its "Scores.tbl" beside itself.
leave_with_escape_enter() {
    end_with_escape_enter
    [ -f "$work/run/Scores.tbl" ] || fail "the program left no Scores.tbl beside itself"
}

# Waits for the program to end and sets app_status to its exit status (128 + the signal's number
# when a signal ended it).
wait_app_end() { # seconds what
    for _ in $(seq $(($1 * 10))); do kill -0 "$apppid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$apppid" 2>/dev/null && fail "the program did not end $2"
    app_status=0
    wait "$apppid" || app_status=$?
    apppid=""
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
