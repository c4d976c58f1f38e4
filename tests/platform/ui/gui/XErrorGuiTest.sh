#!/usr/bin/env bash
# X errors, with the sample program under a private Xvfb. A window of the program destroyed from
# outside (any client may): the program's next request naming it fails, the error is reported once
# on the error output, and the program goes on: it asks its close question, draws, and ends with
# status 0 by Escape and Enter. With every connection but the first held back (as a busy server
# reads it late), the program still names no window it has destroyed. A modal dialog destroyed
# from outside while it shows ends as its Cancel would. A lost display ends it.
# Usage: XErrorGuiTest.sh <sample program> <held-connection library>
set -euo pipefail
app=$(realpath "$1")
held=$(realpath "$2")
class=brum_ui_sample
source "$(dirname "$0")/common.sh"

# Destroys a window as any other client can; the server has done it when this returns.
destroy_window() { # id
    python3 - "$1" <<'EOF'
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x.XDestroyWindow(display, int(sys.argv[1]))
x.XSync(display, 0)
x.XCloseDisplay(display)
EOF
}

# --- A window destroyed from outside. The modal dialog's window, hidden once the dialog has
# closed, waits for the next dialog; it is destroyed meanwhile, and the close question needs it.
start_app
xdotool mousemove --window "$main" 153 45 click 1
wait_windows 2
dialog=$(windows | grep -vx "$main" | head -1)
xdotool mousemove --window "$dialog" 110 64 click 1
wait_windows 1
destroy_window "$dialog"
# The question shows all the same, and Escape refuses it.
xdotool key Escape
wait_windows 2
xdotool key Escape
wait_windows 1
kill -0 "$apppid" 2>/dev/null || fail "the program ended after its window was destroyed"
# It still draws: a press in the paint box marks it at once.
xdotool mousemove --window "$main" 60 130 click 1
wait_for_pixel $((mx + 60)) $((my + 130)) "#FF0000" "no mark under the pointer after the X error"
end_with_escape_enter
grep -q '^answer:2:' sample-log.txt || fail "the close question was not answered No after the X error"
# The error the destroyed window caused was reported, each kind of error once.
errors=$(grep 'X error' app.err || true)
echo "$errors"
grep -q "X error, going on: BadWindow" <<<"$errors" || fail "no BadWindow error was reported"
[ "$(sort <<<"$errors" | uniq -d)" = "" ] || fail "an X error was reported more than once"

# --- A modal dialog's window destroyed from outside while it shows: its loop ends as its Cancel
# would, and the main window takes keys again.
start_app
xdotool mousemove --window "$main" 153 45 click 1
wait_windows 2
destroy_window "$(windows | grep -vx "$main" | head -1)"
wait_windows 1
end_with_escape_enter
grep -q '^dialog-closed:2:' sample-log.txt ||
    fail "the dialog destroyed from outside did not end as Cancel: $(grep '^dialog-closed' sample-log.txt)"

# --- The second connection held back: SDL 2.26 sends its wake-up messages there, addressed to the
# newest window, while the program destroys its windows on the first at exit. A dialog shown and
# closed, the question refused and accepted: no request may fail.
start_app LD_PRELOAD="$held"
xdotool mousemove --window "$main" 153 45 click 1
wait_windows 2
xdotool mousemove --window "$(windows | grep -vx "$main" | head -1)" 110 64 click 1
wait_windows 1
xdotool key Escape
wait_windows 2
xdotool key Escape
wait_windows 1
end_with_escape_enter
if grep -q 'X error' app.err; then fail "a request failed: $(grep 'X error' app.err)"; fi

# --- The display lost: the program ends by itself, with Xlib's message.
start_app
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""
wait_for_exit "when the display was lost"
[ "$app_status" -ne 0 ] || fail "the program ended with status 0 though its display was lost"
echo "X errors passed"
