#!/usr/bin/env bash
# The game on a Wayland desktop, through SDL's Wayland driver: weston runs nested in a private Xvfb
# (its X11 back end shows the compositor's screen in one X window and takes the X server's input, so
# xdotool drives the game through the compositor, and the screen is read from the X screen). The
# name dialog shows; a name typed in and Enter close it; «Новая игра» deals a board that is read
# from the screen; a double-click removes a group and the board shows what the rules predict; Escape
# and Enter end the program with status 0 and its "Scores.tbl" beside it. A second run is ended by
# SIGTERM: status 0 (the window decorations draw their titles through pango, which shares fontconfig
# with the program), nothing on the error output, and the results file saved. A third run loses its
# compositor: status 1 and a message.
# A second argument, a whole factor, scales the compositor's output by it (a dense screen): the game
# then draws at the output's pixels, as on X11 at that multiple of 96 pixels per inch, so every
# length the test reads (the name dialog, the panel, the margins) is that many times its 96-dpi size,
# and the board's one-pixel edges stay one pixel (which an enlarged picture would make two: the
# paint box would not be found).
# A third argument, "panel", puts the compositor's panel along the top of the screen, as a desktop
# has it: the main window, which a Wayland program cannot place, starts maximised, so the compositor
# fits it below the panel, and the whole of its client area lies on the screen, the board's last row
# included.
set -euo pipefail
app=$(realpath "$1")
scale=${2:-1}
panel=${3:-none}
source "$(dirname "$0")/common.sh"

command -v weston >/dev/null || { echo "SKIP: weston is not installed (tools/deps.sh test installs it)"; exit 77; }

start_xvfb 1600x1000
# The compositor's own folder, private to the test as its protocol requires.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No panel unless asked for, so that a window as large as the screen lies whole on it; no screen
# blanking.
[ "$panel" = panel ] && panel_position=top || panel_position=none
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=$panel_position
background-color=0xff203040
EOF
# The output's size is given in points: 1600 x 1000 pixels at every scale.
weston --config="$work/weston.ini" --backend=x11-backend.so --socket=brum-wayland --scale="$scale" \
    --width=$((1600 / scale)) --height=$((1000 / scale)) >"$work/weston.log" 2>&1 &
weston=$!
weston_ready() { [ -S "$XDG_RUNTIME_DIR/brum-wayland" ] || ! kill -0 "$weston" 2>/dev/null; }
wait_until weston_ready || true
if [ ! -S "$XDG_RUNTIME_DIR/brum-wayland" ]; then
    echo "SKIP: weston could not start on the X server:" >&2
    tail -5 "$work/weston.log" >&2
    exit 77
fi

# Starts the copy in $work/run on the compositor alone (no DISPLAY to fall back on).
launch_on_wayland() { # extra environment words...
    (cd "$work/run" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=brum-wayland "$@" \
        ./brumziki >"$work/app.out" 2>"$work/app.err") &
    apppid=$!
}
# The name dialog: a client area of 355 x 83 at 96 pixels per inch in the form's green, found on
# the screen.
dialog_size=$((355 * scale))x$((83 * scale))
wait_name_dialog() {
    "$py" "$player" find --colour 0,128,0 --size "$dialog_size" --timeout "$gui_deadline" >/dev/null ||
        fail "the name dialog did not show as $dialog_size"
}

# --- First run: a name, a dealt board, a removal, and the exit by Escape and Enter.
mkdir -p "$work/run"
cp "$app" "$work/run/brumziki"
launch_on_wayland
wait_name_dialog
# weston reads the keys with its own (US) layout: the name is typed in Latin letters.
xdotool type --delay 60 vasya
xdotool key Return
"$py" "$player" find --gone --colour 0,128,0 --size "$dialog_size" --timeout "$gui_deadline" >/dev/null ||
    fail "the name dialog did not close on Enter"
client=$("$py" "$player" locate --density "$scale" --timeout "$gui_deadline") ||
    fail "the main window did not show its paint box"
client=$(field "$client" client | tr -d '[] ')
echo "main window's client area on the screen: $client"
IFS=, read -r cx cy cw ch <<<"$client"
if [ "$panel" = panel ]; then
    # The panel's bar runs along the top: the window's title bar and client area lie below it,
    # and the client area ends on the screen.
    [ "$cy" -gt 0 ] || fail "the client area $client starts at the screen's top, under the panel"
    [ $((cy + ch)) -le 1000 ] || fail "the client area $client runs past the screen's bottom (1000)"
fi
xdotool mousemove $((cx + 78 * scale)) $((cy + 28 * scale)) sleep 0.05 click 1
dealt=$("$py" "$player" board --columns 15 --density "$scale" --client "$client" --timeout "$gui_deadline") ||
    fail "no dealt board could be read"
[ "$(field "$dealt" columns)" -eq 15 ] || fail "the dealt board has $(field "$dealt" columns) columns"
if [ "$panel" = panel ]; then
    # The board read whole: ten rows of fifteen cells, the last row included.
    [ "$(field "$dealt" text | tr -d '[]" ' | tr ',' '\n' | grep -c '^.\{15\}$')" -eq 10 ] ||
        fail "the dealt board was not read whole: $(field "$dealt" text)"
fi
echo "dealt board:"
field "$dealt" text | tr -d '[]"' | tr ',' '\n' | sed 's/^ */  /'
moved=$("$py" "$player" play --density "$scale" --client "$client" --max-moves 1 --timeout 60) ||
    fail "no group could be removed"
[ "$(field "$moved" removed)" -ge 2 ] || fail "the move removed $(field "$moved" removed) pieces"
echo "removed a group of $(field "$moved" removed)"
shot "wayland-x$scale-after-removal"
# Escape asks the exit question, over the main window; its default answer, Yes, takes Enter.
IFS=, read -r _ _ cw ch <<<"$client"
whole="--client $client --rect 0,0,$cw,$ch"
screen_changed() { [ "$(field "$("$py" "$player" region $whole)" digest)" != "$before" ]; }
before=$(field "$("$py" "$player" region $whole)" digest)
xdotool key Escape
wait_until screen_changed || fail "Escape showed no question"
xdotool key Return
wait_for_exit "after Escape and Enter"
[ "$app_status" -eq 0 ] || fail "the program ended with exit code $app_status"
[ -f "$work/run/Scores.tbl" ] || fail "the program left no Scores.tbl beside itself"
no_errors() { # when
    # Where libdecor finds no plugin to draw decorations with, it says so: not the program's output;
    # nor are the protocol's own lines, which the second run asks for.
    if grep -v -e '^Couldn.t open plugin directory' -e '^No plugins found' -e '^\[' "$work/app.err" | grep -q .; then
        fail "the program wrote to its error output $1"
    fi
}
no_errors "after Escape and Enter"

# --- Second run: ended by SIGTERM while the name dialog shows. Its requests to the compositor are
# logged, to see that the dialog was made the main window's child (transient for it), as on X11.
rm -f "$work/run/Scores.tbl"
launch_on_wayland WAYLAND_DEBUG=client
wait_name_dialog
grep -q 'xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@[0-9]' "$work/app.err" ||
    fail "the name dialog was not made the main window's child"
kill -TERM "$apppid"
wait_for_exit "after SIGTERM"
[ "$app_status" -eq 0 ] || fail "after SIGTERM the program ended with status $app_status, expected 0"
no_errors "after SIGTERM"
[ -f "$work/run/Scores.tbl" ] || fail "after SIGTERM the program left no Scores.tbl beside itself"

# --- Third run: the compositor goes away under the program, which ends by itself with status 1 and
# a message, as it does when its X server goes.
launch_on_wayland
wait_name_dialog
kill "$weston"
wait "$weston" 2>/dev/null || true
wait_for_exit "after the compositor went away"
[ "$app_status" -eq 1 ] || fail "after losing the compositor the program ended with status $app_status, expected 1"
grep -q 'connection to the Wayland display was lost' "$work/app.err" ||
    fail "the program did not say that it lost the compositor"
echo "wayland passed"
