#!/usr/bin/env bash
# What a desktop sees of the program's windows, with the sample program under a private Xvfb: the
# window class a desktop entry matches (both parts of WM_CLASS), the icon on every window (the main
# one, a dialog, and a message box in a reused window), the minimum size in the size hints, a
# smaller size forced on the window all the same, and key presses of every kind (context menu,
# media, high function, unnamed keys, Shift and Ctrl alone) reaching the form's key-down.
set -euo pipefail
app=$(realpath "$1")
class=brumziki
source "$(dirname "$0")/common.sh"

# A window as a desktop sees it: its class, and an icon of the picture's size.
check_window() { # window what
    xprop -id "$1" WM_CLASS | grep -qx "WM_CLASS(STRING) = \"$class\", \"$class\"" ||
        fail "$2: WM_CLASS is $(xprop -id "$1" WM_CLASS)"
    xprop -id "$1" -notype _NET_WM_ICON | head -1 | grep -q "Icon (16 x 16)" || fail "$2 has no icon"
}

start_app --window-class "$class"
check_window "$main" "the main window"
xprop -id "$main" WM_NORMAL_HINTS | grep -q "program specified minimum size: 410 by 200" ||
    fail "no minimum size hint: $(xprop -id "$main" WM_NORMAL_HINTS)"

# A dialog is a window of its own, with the same class and icon.
xdotool mousemove --window "$main" 153 45 click 1
wait_windows 2
check_window "$(windows | grep -vx "$main" | head -1)" "the dialog"
xdotool mousemove --window "$(windows | grep -vx "$main" | head -1)" 110 64 click 1
wait_windows 1

# Keys as a keyboard sends them: each must reach the form's key-down with a code.
xdotool key Menu XF86AudioPlay XF86Tools XF86Launch5 Shift_L Control_L XF86MonBrightnessDown XF86Eject

# Without a window manager nothing holds the window at its minimum: the program must live with it.
xdotool windowsize "$main" 200 100
wait_until geometry_is "$main" 200 100 || fail "the window was not made smaller ($WIDTH x $HEIGHT)"
kill -0 "$apppid" 2>/dev/null || fail "the program ended when its window was made smaller"
# It still draws and presents: a press in the paint box marks it at once.
xdotool mousemove --window "$main" 60 85 click 1
wait_for_pixel $((X + 60)) $((Y + 85)) "#FF0000" "no mark in the smaller window"

# The close question twice: the second message box reuses the first one's window and gets the icon.
for answer in Escape Return; do
    xdotool key Escape
    wait_windows 2
    check_window "$(windows | grep -vx "$main" | head -1)" "the message box"
    xdotool key "$answer"
    [ "$answer" = Escape ] && wait_windows 1
done
wait_for_exit "after the question was answered Yes"
[ "$app_status" -eq 0 ] || fail "the program ended with exit status $app_status"

# Context menu 93, play 179, F13 124, F14 125, Shift 16, Ctrl 17, then two keys without a code of
# their own (255), in the order pressed.
keys=$(grep '^formkey:' sample-log.txt | cut -d: -f2 | head -8 | tr '\n' ' ')
[ "$keys" = "93 179 124 125 16 17 255 255 " ] || fail "the form's key-down saw: $keys"
echo "window properties and keys passed"
