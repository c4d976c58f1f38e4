#!/usr/bin/env bash
# Starts of the real program that meet an unusual desktop, each under a private Xvfb: a screen
# smaller than the window's designed minimum (the window fits it), a display that does not answer
# and a system without a usable font (each start says why it cannot go on, the second also in a
# message box), and a session without a message bus (no bus daemon is left running afterwards).
set -euo pipefail
app=$(realpath "$1")
fonts=${2:-installed} # installed: found through fontconfig; packed: packed into the program
source "$(dirname "$0")/../../view/gui/common.sh"

# Processes started by this test's programs: they inherit this mark in their environment.
export BRUM_START_TEST_MARK="$work"
marked_processes() {
    local pid
    for pid in $(pgrep -u "$(id -u)" -f 'dbus' || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "BRUM_START_TEST_MARK=$work" &&
            echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
    return 0
}
# A failing start must not leave its bus daemons to the next tests either.
end_marked() {
    local pid
    for pid in $(marked_processes | cut -d' ' -f1); do kill "$pid" 2>/dev/null || true; done
    return 0
}
trap 'end_marked; cleanup' EXIT

# --- A 640 x 480 screen, smaller than the designed minimum client area of 800 x 326: the window's
# minimum shrinks to the screen, and the window (its client area; there is no frame without a
# window manager) lies inside the screen. No session bus exists: none may be left behind.
start_xvfb 640x480
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS
start_app
geometry "$main"
expect "[ $X -ge 0 ] && [ $Y -ge 0 ] && [ $((X + WIDTH)) -le 640 ] && [ $((Y + HEIGHT)) -le 480 ]" \
    "the main window (${WIDTH}x$HEIGHT at ($X, $Y)) does not fit the 640 x 480 screen"
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
read -r min_w min_h < <(sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
expect "[ -n '$min_w' ] && [ $min_w -le 640 ] && [ $min_h -le 480 ]" \
    "the window's minimum size does not fit the screen: $hints"
enter_name "вася"
leave_with_escape_enter
left=$(marked_processes)
expect "[ -z '$left' ]" "a start without a session bus left these running: $left"
echo "small screen and no session bus: done"

# --- DISPLAY names a display nobody answers (X over TCP to a port nobody listens on; the private
# servers of these tests take no TCP): the program ends at once naming that display.
status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=127.0.0.1:77 timeout 20 "$app" \
    >"$work/app.out" 2>"$work/app.err" || status=$?
expect "[ $status -eq 1 ]" "with a display that does not answer the program ended with status $status"
expect "grep -qF '\"127.0.0.1:77\"' '$work/app.err' && ! grep -q 'neither DISPLAY' '$work/app.err'" \
    "the error does not name the display: $(cat "$work/app.err")"
echo "display that does not answer: done"

# --- No font at all (fontconfig given a configuration without font folders): the error output and
# a message box, titled as the game, say why; Enter closes the box and the program ends. A program
# that packs its fonts always has them.
if [ "$fonts" = installed ]; then
    cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$work/fontcache</cachedir></fontconfig>
CONF
    mkdir -p "$work/run"
    cp "$app" "$work/run/brumziki"
    (cd "$work/run" && FONTCONFIG_FILE="$work/fonts.conf" exec ./brumziki >"$work/app.out" 2>"$work/app.err") &
    apppid=$!
    # The box has no window class and a title xdotool cannot match: the server's list of windows.
    box_shown() {
        box=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "Брумзики": .*/\1/p' | head -1)
        [ -n "$box" ] || program_gone
    }
    wait_until box_shown || true
    [ -n "$box" ] || fail "no message box appeared for a start without fonts"
    expect "grep -q 'font' '$work/app.err'" "the error output does not say what is missing: $(cat "$work/app.err")"
    xdotool windowfocus --sync "$box" key Return
    wait_for_exit "after its message box was closed"
    expect "[ $app_status -eq 1 ]" "a start without fonts ended with status $app_status"
    echo "no font: done"
fi

[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "starts passed"
