#!/usr/bin/env bash
# Runs the built game in a real window on a screen whose desktop asks for twice the usual density
# (Xft.dpi 192, as GNOME, KDE and Xfce set it): the name dialog opens at twice its design size and
# the board starts below a top panel twice as tall, with the program's own reading of the density.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"

start_xvfb 3840x2160
echo "Xft.dpi: 192" | xrdb -nocpp -merge
xrdb -query | grep -q 'Xft.dpi:.192' || fail "xrdb did not keep Xft.dpi"
start_app

dialog=$(wait_named "Имя игрока")
geometry "$dialog"
expect "[ $WIDTH -eq 710 ] && [ $HEIGHT -eq 166 ]" \
    "the name dialog is ${WIDTH}x$HEIGHT at 192 dpi, expected 710x166 (twice 355x83)"
shot density-name-dialog
xdotool key Escape
wait_windows 1

# The panel is black beside the banner down to row 241; the board's background (the emblem's grey
# ground 0xA0A0A0 above the emblem's scaled top margin, as the board's 5-6-5 bitmaps keep it)
# begins at row 242.
geometry "$main"
wait_for_pixel $((WIDTH / 2)) 241 "#000000" "the panel's last row"
wait_for_pixel $((WIDTH / 2)) 242 "#A5A2A5" "the board's first row"
shot density-main

leave_with_escape_enter
[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "density passed"
