#!/usr/bin/env bash
# Runs the built game in a real window under a private Xvfb and checks what a player sees: the
# window at the top-left sized to the screen, its layout, the name typed in Cyrillic coming out in
# capitals, a dealt board of five colours where the layout puts the cells, a pressed group's marks,
# a removal, and the exit by Escape and Enter with an empty "Scores.tbl" written. Once at 1920 x 1080
# and once on a screen that gives a client area of 1000 x 700.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"

# Where the name dialog's box shows its text (left,top,width,height of its client area).
name_box=10,34,245,36

# The name shows in capitals: four letters as tall as the clock's digits, which are drawn in the
# same display font at the same size and stand as high as its capitals ("вася" in small letters
# would be about three quarters of that).
expect_capitals() { # ink-json what
    local letters height digits
    letters=$(field "$1" letters)
    height=$(field "$1" letter_height)
    digits=$(field "$(ink "$main" 712,8,81,33)" letter_height)
    expect "[ $letters -eq 4 ]" "$2 shows $letters letters, expected the 4 of ВАСЯ"
    expect "[ $((height * 10)) -ge $((digits * 9)) ]" \
        "$2 is $height pixels tall, the clock's digits $digits: not in capitals"
}

session() { # screen-size full|small
    local screen=$1 sw sh dialog name board layout moved
    sw=${screen%x*}
    sh=${screen#*x}
    start_xvfb "$screen"
    start_app

    # --- The main window at the top-left corner; its client area is the screen less the frame the
    # program allows for (7 pixels across, 26 down).
    geometry "$main"
    expect "[ $WIDTH -eq $((sw - 7)) ] && [ $HEIGHT -eq $((sh - 26)) ]" \
        "the client area is ${WIDTH}x$HEIGHT on a $screen screen, expected $((sw - 7))x$((sh - 26))"
    expect "[ $X -eq 0 ] && [ $Y -eq 0 ]" \
        "the client area begins at ($X, $Y); without a window manager it belongs at (0, 0)"

    # --- The name dialog, centred; "вася" typed shows in capitals, and Enter confirms it.
    dialog=$(wait_named "Имя игрока")
    geometry "$dialog"
    local dx=$((X - (sw - WIDTH) / 2)) dy=$((Y - (sh - HEIGHT) / 2))
    expect "[ ${dx#-} -le 16 ] && [ ${dy#-} -le 16 ]" \
        "the name dialog (${WIDTH}x$HEIGHT at ($X, $Y)) is not centred on the $screen screen"
    type_russian "вася"
    wait_until shows_letters "$dialog" "$name_box" 4 || true # what shows is checked next
    expect_capitals "$(ink "$dialog" "$name_box")" "the name box"
    [ "$2" = full ] && shot name-dialog
    xdotool key Return
    wait_windows 1
    # The player's name on the panel, right of "Игрок", in orange capitals.
    wait_until shows_letters "$main" 616,48,177,33 4 || true # what shows is checked next
    name=$(ink "$main" 616,48,177,33)
    expect_capitals "$name" "the player's name on the panel"
    expect "[ '$(field "$name" ink_colour)' = '[255, 128, 0]' ]" \
        "the player's name is drawn in $(field "$name" ink_colour), expected orange [255, 128, 0]"

    # --- Before a game no cell shows a piece.
    board=$("$py" "$player" board --timeout 30) || fail "the idle board could not be read"
    expect "[ $(field "$board" columns) -eq 0 ]" "the idle board shows pieces: $(field "$board" text)"

    # --- "Новая игра" deals 150 pieces of the five colours at the places the layout gives, and the
    # margins and background strips around them match the client size.
    click_client "$main" 78 28
    board=$("$py" "$player" board --columns 15 --timeout 30) || fail "the dealt board could not be read"
    [ "$2" = full ] && shot new-game
    "$py" - "$board" <<'EOF' || fail "the dealt board is not full"
import json, sys
board = json.loads(sys.argv[1])
cells = [k for column in board["board"] for k in column]
if board["columns"] != 15 or len(cells) != 150 or 0 in cells or set(cells) != {1, 2, 3, 4, 5}:
    sys.exit("dealt board:\n" + "\n".join(board["text"]))
EOF
    layout=$("$py" "$player" layout) || fail "the window's layout does not match its size"
    if [ "$2" = small ]; then
        # A client area of 1000 x 700, number for number.
        expect "[ '$(field "$layout" paint_box)' = '[4, 121, 992, 574]' ] &&
                [ '$(field "$layout" cell)' = '[66, 57]' ] && [ $(field "$layout" top_strip) -eq 4 ]" \
            "a 1000 x 700 client area gave the layout $layout"
    fi

    # --- A press marks a group; a double-click removes it, and the pieces above fall into its place.
    if [ "$2" = full ]; then
        "$py" "$player" select --timeout 30 ${BRUM_GUI_SHOTS:+--shot "$BRUM_GUI_SHOTS/selected.png"} >/dev/null ||
            fail "a press on a group did not mark it"
    fi
    moved=$("$py" "$player" play --max-moves 1 --timeout 30) || fail "a double-click on a group did not remove it"
    expect "[ $(field "$moved" moves) -eq 1 ]" "no group was removed: $moved"

    # --- Escape, then Enter on the question: the program ends well and writes an empty table, as no
    # game has ended.
    leave_with_escape_enter
    expect "[ ! -s '$work/run/Scores.tbl' ]" \
        "Scores.tbl holds $(wc -c <"$work/run/Scores.tbl") bytes after a run in which no game ended"
    echo "session at $screen: done"
}

session 1920x1080 full
session 1007x726 small
[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "game window passed"
