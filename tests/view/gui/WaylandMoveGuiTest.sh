#!/usr/bin/env bash
# A window moved to a screen of another density redraws at that density: weston runs nested in a
# private Xvfb with two outputs side by side, the first at scale 1 and the second at scale 2 (each
# output is an X window of its own; the second is put to the right of the first). The name dialog
# opens on the first output at its 96-dpi size (355 x 83); its title bar is dragged to the second
# output, where the dialog then shows at twice that in pixels (710 x 166), and the program made its
# buffer at that size (which a picture enlarged by the compositor would not need).
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"

command -v weston >/dev/null || { echo "SKIP: weston is not installed (tools/deps.sh test installs it)"; exit 77; }

start_xvfb 3200x1000
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Each output is 1600 x 1000 pixels: 1600 x 1000 points at scale 1, 800 x 500 at scale 2.
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff203040
[output]
name=X1
mode=1600x1000
scale=1
[output]
name=X2
mode=800x500
scale=2
EOF
weston --config="$work/weston.ini" --backend=x11-backend.so --socket=brum-wayland --output-count=2 \
    >"$work/weston.log" 2>&1 &
weston=$!
outputs_ready() { grep -qs "Output 'X2' enabled" "$work/weston.log" || ! kill -0 "$weston" 2>/dev/null; }
wait_until outputs_ready || true
wait_until test -S "$XDG_RUNTIME_DIR/brum-wayland" || true
if ! grep -qs "Output 'X2' enabled" "$work/weston.log" || [ ! -S "$XDG_RUNTIME_DIR/brum-wayland" ]; then
    echo "SKIP: weston could not start two outputs on the X server:" >&2
    tail -5 "$work/weston.log" >&2
    exit 77
fi
# Both output windows start at the X screen's corner: the second goes to the right of the first,
# where the compositor places that output too.
second=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$work/weston.log" | tail -1)
xdotool windowmove "$second" 1600 0

# The compositor draws the pointer into the screen the test reads: it is kept off the dialog's
# client area whenever that is looked for.
xdotool mousemove 1599 999
mkdir -p "$work/run"
cp "$app" "$work/run/brumziki"
(cd "$work/run" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=brum-wayland WAYLAND_DEBUG=client \
    ./brumziki >"$work/app.out" 2>"$work/app.err") &
apppid=$!

dialog_at() { # WIDTHxHEIGHT: the name dialog's client area (the form's green) on the screen, as x,y
    local found
    found=$("$py" "$player" find --colour 0,128,0 --size "$1" --timeout "$gui_deadline") || return 1
    echo "$(field "$found" x),$(field "$found" y)"
}
at=$(dialog_at 355x83) || fail "the name dialog did not show on the first output at 355x83"
IFS=, read -r x y <<<"$at"
[ "$x" -lt 1600 ] || fail "the name dialog opened at $at, not on the first output"
echo "name dialog on the first output at $at"
requests_before=$(wc -l <"$work/app.err")

# The title bar is dragged by its middle to the first output's right edge, high enough to lie
# beside the second output (800 x 500 points) ...
grab_x=$((x + 150)) grab_y=$((y - 12))
xdotool mousemove "$grab_x" "$grab_y" sleep 0.2 mousedown 1 sleep 0.2
for step in $(seq 20); do
    xdotool mousemove $((grab_x + (1590 - grab_x) * step / 20)) $((grab_y + (200 - grab_y) * step / 20)) sleep 0.05
done
xdotool mouseup 1 sleep 0.5
# ... where the pointer stops (the X server reports the drag to the first output's window); the
# rest of the drag starts on the second output's window, from the part of the title bar shown there.
xdotool mousemove 1640 400 sleep 0.2 mousedown 1 sleep 0.2
for step in $(seq 20); do xdotool mousemove $((1640 + 30 * step)) 400 sleep 0.05; done
xdotool mouseup 1 sleep 0.2 mousemove 3199 999

at=$(dialog_at 710x166) || fail "the name dialog did not show at 710x166 on the second output"
IFS=, read -r x y <<<"$at"
[ "$x" -ge 1600 ] || fail "the name dialog shows at $at, not on the second output"
echo "name dialog on the second output at $at"
# Drawn by the program at the output's pixels: a buffer of the doubled size made after the move.
tail -n +"$((requests_before + 1))" "$work/app.err" | grep -q -E '(create_buffer|create_immed)\(.*\b710, 166\b' ||
    fail "the program made no 710x166 buffer once the dialog was on the second output"

# The dialog still works there: a name typed into its name box and Enter close it. The second
# drag's press left the keyboard with the title bar's surface (the decoration's, not the program's):
# a click in the name box gives it back to the dialog.
xdotool mousemove $((x + 200)) $((y + 100)) sleep 0.05 click 1 sleep 0.05 mousemove 3199 999
xdotool type --delay 60 vasya
xdotool key Return
"$py" "$player" find --gone --colour 0,128,0 --size 710x166 --timeout "$gui_deadline" >/dev/null ||
    fail "the name dialog did not close on Enter"
kill -TERM "$apppid"
wait_for_exit "after SIGTERM"
[ "$app_status" -eq 0 ] || fail "after SIGTERM the program ended with status $app_status, expected 0"
echo "wayland move passed"
