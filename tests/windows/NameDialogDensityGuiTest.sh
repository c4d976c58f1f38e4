#!/usr/bin/env bash
# The Windows program under Wine on a private X server: it starts from a folder of its own, shows the
# main window and the name dialog, and at 192 dpi (Wine's LogPixels, as the display settings' 200%
# sets it) the dialog is twice its size at 96. Screenshots of both go to the given folder.
#
#   NameDialogDensityGuiTest.sh PROGRAM.exe WINE-RUN.sh SCREENSHOT-FOLDER
set -euo pipefail
program=$1 wine_run=$2 shots=$3
class=brumziki.exe
# shellcheck source=../kit/gui.sh
source "$(dirname "$0")/../kit/gui.sh"
# A prefix of its own, beside the unit tests' one (its density is changed here).
export WINEPREFIX=${BRUM_WINE_GUI_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/brumziki/wine/gui}
on_failure() { import -window root "$work/failure.png" 2>/dev/null && echo "  screen: $work/failure.png" >&2; }

start_xvfb 1600x1200

set_density() { # dpi
    local key
    for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        bash "$wine_run" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
            fail "could not set LogPixels to $1"
    done
}

# Starts the program at a density and prints the name dialog's size, "WIDTH HEIGHT".
dialog_size() { # dpi
    set_density "$1"
    mkdir -p "$work/$1"
    cp "$program" "$work/$1/brumziki.exe"
    (cd "$work/$1" && exec bash "$wine_run" brumziki.exe) 2>"$work/program-$1.err" &
    apppid=$!
    local dialog
    dialog=$(wait_named "Имя игрока")
    wait_until window_shown "Брумзики" || fail "no main window at $1 dpi"
    geometry "$dialog"
    import -window root "$shots/windows-name-dialog-$1dpi.png"
    echo "$WIDTH $HEIGHT"
    kill "$apppid" 2>/dev/null || true
    wait_until program_gone || fail "the program did not end at $1 dpi"
    wait "$apppid" 2>/dev/null || true
    apppid=""
}

read -r w96 h96 < <(dialog_size 96)
read -r w192 h192 < <(dialog_size 192)
set_density 96
[ "$w96" -gt 0 ] && [ "$h96" -gt 0 ] || fail "the dialog has no size at 96 dpi"
[ "$w192" -eq $((2 * w96)) ] && [ "$h192" -eq $((2 * h96)) ] ||
    fail "the name dialog is ${w192}x${h192} at 192 dpi, not twice ${w96}x${h96}"
echo "name dialog: ${w96}x${h96} at 96 dpi, ${w192}x${h192} at 192 dpi"
