#!/usr/bin/env bash
# The Windows packages under Wine: the portable zip unpacked into a Cyrillic folder keeps results
# beside its program; the installer, silent (/S), puts the program under Program Files with a Start
# menu entry and an uninstaller listed among the installed apps, whose program keeps results in
# %APPDATA%\Brumziki; the silent removal takes all of it away and leaves the player's results.
#
#   PackagesTest.sh ZIP INSTALLER WINE-RUN.sh
set -euo pipefail
zip=$1 installer=$2 wine_run=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A prefix of its own, whose Program Files this test alone installs into.
export WINEPREFIX=${BRUM_WINE_PACKAGES_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/brumziki/wine/packages}
unset DISPLAY WAYLAND_DISPLAY
wine_() { bash "$wine_run" "$@"; }
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Brumziki"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Брумзики.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brumziki'
# The file the program's --help names for its results.
results_file() { # program.exe
    wine_ "$1" --help | sed -n '/Scores.tbl/{s/^ *//;s/\r$//;p;q}'
}

# --- The portable zip ----------------------------------------------------------------------------
folder="$work/Игры/Брумзики"
mkdir -p "$folder"
unzip -q "$zip" -d "$work/unpacked"
mv "$work/unpacked"/*/* "$folder/"
for f in brumziki.exe LICENSE.txt ReadMe.txt; do [ -f "$folder/$f" ] || fail "the zip has no $f"; done
ls "$folder/Licences/"*.txt >/dev/null 2>&1 || fail "the zip has no fonts' licences"
beside=$(results_file "$folder/brumziki.exe")
case $beside in *'\Игры\Брумзики\Scores.tbl') ;; *) fail "the portable program keeps results in '$beside'" ;; esac

# --- The installer, silent -----------------------------------------------------------------------
wine_ "$installer" /S || fail "the silent install failed"
wineserver --wait
for f in brumziki.exe uninstall.exe LICENSE.txt ReadMe.txt; do
    [ -f "$installed/$f" ] || fail "the install has no $f"
done
[ -f "$menu" ] || fail "no Start menu entry"
wine_ reg export "$key" "$(winepath -w "$work/key.reg" 2>/dev/null)" /y >/dev/null 2>&1 || fail "no uninstall entry"
iconv -f UTF-16 -t UTF-8 "$work/key.reg" | grep -q '"DisplayName"="Брумзики"' || fail "the uninstall entry is not named Брумзики"
iconv -f UTF-16 -t UTF-8 "$work/key.reg" | grep -q 'QuietUninstallString.*uninstall.exe\\" /S' ||
    fail "the uninstall entry has no silent removal"
appdata=$(results_file "$installed/brumziki.exe")
case $appdata in *'\AppData\Roaming\Brumziki\Scores.tbl') ;; *) fail "the installed program keeps results in '$appdata'" ;; esac

# A player's results, then the silent removal: everything the installer put there goes, they stay.
results=$(winepath -u "$appdata" 2>/dev/null)
mkdir -p "$(dirname "$results")"
printf '15010005.02.24ИГРОК\r\n' > "$results"
wine_ "$installed/uninstall.exe" /S || fail "the silent removal failed"
wineserver --wait
[ ! -e "$installed" ] || fail "the removal left $(ls "$installed")"
[ ! -e "$menu" ] || fail "the removal left the Start menu entry"
! wine_ reg query "$key" >/dev/null 2>&1 || fail "the removal left the uninstall entry"
[ -f "$results" ] || fail "the removal took the player's results"
rm -f "$results"
echo "zip: results in $beside; installed: results in $appdata; removed, results kept"
