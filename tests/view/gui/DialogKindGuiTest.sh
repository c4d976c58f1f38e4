#!/usr/bin/env bash
# What a window manager reads of the game's windows under a private Xvfb: the main window typed as
# a main window, and the name dialog, the hall of fame and the close question typed as dialogs,
# each transient for the main window and allowing by its Motif hints only moving and closing (no
# minimising or maximising, no resizing, as their dialog border says).
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/common.sh"
command -v xprop >/dev/null || fail "xprop is missing (bash tools/deps.sh test)"

# Motif hints: flags 3 (functions and decorations), functions 36 (move 4, close 32), decorations 26
# (border 2, title 8, menu 16).
dialog_hints="_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0"

check_dialog() { # window what
    local props main_hex
    props=$(xprop -id "$1" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _MOTIF_WM_HINTS)
    main_hex=$(printf '0x%x' "$main")
    expect "grep -qx '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG' <<<\"\$props\"" \
        "$2 is not typed as a dialog: $props"
    expect "grep -qx 'WM_TRANSIENT_FOR(WINDOW): window id # $main_hex' <<<\"\$props\"" \
        "$2 is not transient for the main window ($main_hex): $props"
    expect "grep -qxF '$dialog_hints' <<<\"\$props\"" "$2 allows more than moving and closing: $props"
}

start_xvfb 1920x1080
start_app
props=$(xprop -id "$main" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR)
expect "grep -qx '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' <<<\"\$props\" &&
        grep -q 'WM_TRANSIENT_FOR:  not found' <<<\"\$props\"" "the main window is not a main window: $props"

check_dialog "$(wait_named "Имя игрока")" "the name dialog"
type_russian "вася"
xdotool key Return
wait_windows 1

# «Доска почёта» on the panel opens the hall of fame; its «Закрыть» (Escape) closes it.
click_client "$main" 222 28
check_dialog "$(wait_named "Доска почёта")" "the hall of fame"
xdotool key Escape
wait_windows 1

# Escape asks the close question; Enter answers it.
xdotool key Escape
check_dialog "$(wait_named "Подтверждение")" "the close question"
xdotool key Return
wait_for_exit "after the close question was answered"
[ "$app_status" -eq 0 ] || fail "the program ended with exit code $app_status"

[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "dialog kinds passed"
