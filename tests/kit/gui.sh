# The shared start of every real-window test (label gui), sourced by it or by its folder's
# common.sh: a fresh folder, a cleanup on exit, a failure that says what it saw, private X servers,
# the program's windows, and waits for what a test reads. A test never sleeps a fixed time before
# it reads something: it waits until the thing it reads is there, with a deadline generous enough
# for a busy machine.
#
# Before sourcing, a test may set class (the class of its program's windows, default brumziki); it
# may define on_failure, which fail calls to show more. Sets work (the folder), and later xvfb (the
# X server), apppid (the program the test works with), app_status and DISPLAY.

# Seconds any one wait may take before the test fails.
gui_deadline=${BRUM_GUI_DEADLINE:-30}
class=${class:-brumziki}
# Reads windows from the screen's pixels and plays the game by looking (see its first lines).
player="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screen_player.py"
# Debian's python3 (tools/deps.sh installs it) when there is one: a version manager's shim earlier
# on the PATH can cost half a second a start, and these tests start Python often.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
work=$(mktemp -d)
xvfb=""
apppid=""
app_status=""

any_running() { # pid...
    local pid
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}

# Ends every process the test started in the background and has not waited for (the programs,
# helpers and X servers alike): asked first, killed when it is still there five seconds later.
cleanup() {
    local pids pid
    pids=$(jobs -p)
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    # shellcheck disable=SC2086 # one word a process
    for _ in $(seq 50); do any_running $pids || break; sleep 0.1; done
    for pid in $pids; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
    return 0
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if declare -F on_failure >/dev/null; then on_failure || true; fi
    # Whether the program was still there tells a slow start from a failed one.
    if [ -n "$apppid" ]; then
        if program_gone; then echo "  the program has ended" >&2; else echo "  the program is still running" >&2; fi
    fi
    local err
    for err in "$work"/*.err; do
        [ -s "$err" ] && sed "s/^/  ${err##*/}: /" "$err" >&2
    done
    exit 1
}

# --- Waiting -------------------------------------------------------------------------------------

# Runs a command until it succeeds, a few times a second: true when it did within the deadline,
# false when the deadline passed first.
wait_until() { # command [arguments...]
    local end=$((SECONDS + gui_deadline))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

program_gone() { ! kill -0 "$apppid" 2>/dev/null; }

# Waits for the program to end and sets app_status to its exit status (128 + the signal's number
# when a signal ended it).
wait_for_exit() { # what (for the failure)
    wait_until program_gone || fail "the program did not end $1"
    app_status=0
    wait "$apppid" || app_status=$?
    apppid=""
}

wait_for_file() { # path what
    wait_until test -e "$1" || fail "$2 ($1 did not appear)"
}

# --- The X server --------------------------------------------------------------------------------

# Starts a private X server with a screen of this size and makes it the display (DISPLAY) of what
# follows. The one started before is ended first, unless "beside" asks to keep it.
start_xvfb() { # WIDTHxHEIGHT [beside]
    if [ "${2:-}" != beside ] && [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    fi
    local told
    told=$(mktemp "$work/display.XXXXXX")
    # The server picks a display number nobody uses and tells it on a file descriptor. It does not
    # reset when its last client leaves: a program started right after the previous one ended would
    # otherwise meet the reset and find no display, and the root window keeps what xrdb loads.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$told" >/dev/null 2>&1 &
    xvfb=$!
    wait_until test -s "$told" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$told")"
}

# --- Windows and pixels --------------------------------------------------------------------------

windows() { xdotool search --onlyvisible --class "$class" 2>/dev/null || true; }

window_count_is() { # count
    [ "$(windows | wc -l)" -eq "$1" ] && return 0
    # A program that has ended shows nothing more: say so at once rather than at the deadline.
    [ -z "$apppid" ] || ! program_gone || fail "the program ended while $1 window(s) were awaited"
    return 1
}

wait_windows() { # count
    wait_until window_count_is "$1" || fail "expected $1 window(s) of class $class, have $(windows | wc -l)"
}

# The program's visible window with this title (xdotool's own title search misses Cyrillic).
window_named() { # title
    local w
    for w in $(windows); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w" && return 0
    done
    return 0
}
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { [ -z "$(window_named "$1")" ]; }

wait_named() { # title: prints the window's id
    wait_until window_shown "$1" || fail "no window '$1' appeared"
    window_named "$1"
}

geometry() { # window: sets X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

geometry_is() { # window width height
    geometry "$1"
    [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ]
}

# A pixel of the screen as #RRGGBB.
pixel() { # x y
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

wait_for_pixel() { # x y colour what
    wait_until pixel_is "$1" "$2" "$3" || fail "$4: the pixel at ($1, $2) is $(pixel "$1" "$2"), not $3"
}

# The whole screen, twice in a row alike: whatever was drawing has drawn.
screen_still() {
    local now
    now=$(import -window root -depth 8 rgb:- | md5sum)
    [ "$now" = "${_last_screen:-}" ] && return 0
    _last_screen=$now
    return 1
}

# A screenshot kept where BRUM_GUI_SHOTS names a folder (for a person to look at), else nowhere;
# taken once the screen stands still.
shot() { # name
    [ -n "${BRUM_GUI_SHOTS:-}" ] || return 0
    mkdir -p "$BRUM_GUI_SHOTS"
    _last_screen=""
    wait_until screen_still || true
    import -window root "$BRUM_GUI_SHOTS/$1.png"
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

# Text in a rectangle of a window's client area: its letters, their height and colour (JSON).
ink() { # window left,top,width,height
    "$py" "$player" ink --window "$1" --rect "$2"
}

shows_letters() { # window left,top,width,height count
    [ "$(field "$(ink "$1" "$2")" letters)" -eq "$3" ]
}

# --- Typing --------------------------------------------------------------------------------------

# Cyrillic typed on a Russian layout, as a user would switch (letting xdotool remap keys on the fly
# instead loses keys). The layout stays: a program reads the layout when it reads its keys, so a
# switch back made while keys still wait would have them read on the wrong one. The keys the tests
# press besides letters (Return, Escape, space, F2) are on the Russian layout too.
type_russian() { # text
    setxkbmap -query | grep -q '^layout: *ru$' || setxkbmap -layout ru
    xdotool type --delay 60 "$1"
}

# --- Ending the program --------------------------------------------------------------------------

# Escape asks the close question (its default answer is Yes), Enter answers it: the program ends
# with exit status 0.
end_with_escape_enter() {
    xdotool key Escape
    wait_windows 2
    xdotool key Return
    wait_for_exit "after Escape and Enter"
    [ "$app_status" -eq 0 ] || fail "the program ended with exit status $app_status"
}
