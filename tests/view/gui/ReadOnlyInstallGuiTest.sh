#!/usr/bin/env bash
# Plays the installed program from a folder it cannot write, in a real window under a private Xvfb:
# the result of a whole game goes to "$XDG_DATA_HOME/brumziki/Scores.tbl" and nothing is written
# beside the program; started again, the program shows that result in the hall of fame.
# Usage: ReadOnlyInstallGuiTest.sh <cmake> <build dir> <built program>
#
# The program decides where its results live by trying to create its temporary file beside itself,
# and root can create files in any folder whose mode forbids it. So the folder is made unwritable
# in a way that holds for whoever runs the program: as root, a read-only bind mount of it in a
# private mount namespace (or, where namespaces are not allowed, the program run as nobody); as
# anyone else, its write bits taken away. Either way the program's own attempt, made just before it
# starts, as its user and in its namespace, must fail, or the test proves nothing and says so.
# BRUM_GUI_LOCK=bind|user|mode chooses the way, to check a fallback.
set -euo pipefail
cmake=$1 build=$2 app=$(realpath "$3")
source "$(dirname "$0")/common.sh"

# --- The program installed as a package would put it, staged under /usr.
stage=$work/stage
if ! DESTDIR=$stage "$cmake" --install "$build" --prefix /usr --component brumziki >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "cmake --install --prefix /usr failed"
fi
bin=$stage/usr/bin
cmp -s "$bin/brumziki" "$app" || fail "the staged bin/brumziki is not the built program"
data=$work/data
home=$work/home
mkdir -p "$data" "$home"

# --- How the program's folder is made unwritable.
lock=${BRUM_GUI_LOCK:-}
if [ -z "$lock" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        lock=mode
    elif unshare -m --propagation private mount --bind -o ro "$bin" "$bin" 2>/dev/null; then
        lock=bind
    else
        lock=user
    fi
fi
runner=()
case $lock in
bind) runner=(unshare -m --propagation private) ;;
user)
    # nobody must reach the program and the display, and own the folders it may write.
    chmod 755 "$work" "$stage" "$stage/usr" "$bin"
    chown "$(id -u nobody):$(id -g nobody)" "$data" "$home"
    runner=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    ;;
mode)
    chmod a-w "$bin"
    trap 'chmod u+w "$bin"; cleanup' EXIT
    ;;
*) fail "BRUM_GUI_LOCK=$lock: expected bind, user or mode" ;;
esac
echo "the program's folder is made unwritable by: $lock"

# Runs in the program's own process just before it becomes the program: binds the folder read-only
# when asked, then tries what the program will try first, to create a temporary file
# "Scores.tbl.tmp<6 random letters and digits>" beside itself (exclusively, links not followed), and
# refuses to go on when that works.
locked_start='
lock=$1 py=$2 program=$3
folder=${program%/*}
if [ "$lock" = bind ]; then mount --bind -o ro "$folder" "$folder" || exit 90; fi
"$py" - "$folder/Scores.tbl.tmp" <<"PYTHON" || exit 91
import os, secrets, string, sys
name = sys.argv[1] + "".join(secrets.choice(string.ascii_letters + string.digits) for _ in range(6))
flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC
try:
    fd = os.open(name, flags, 0o666)
except OSError:
    sys.exit(0)
os.close(fd)
os.unlink(name)
sys.exit(f"{name} could be created: the folder is writable, so the test would prove nothing")
PYTHON
exec "$program"
'
start_locked() {
    launch_app "$bin/brumziki" env XDG_DATA_HOME="$data" HOME="$home" "${runner[@]}" \
        bash -c "$locked_start" locked-start "$lock" "$py"
}

# The main window's "Доска почёта" button (149 x 32 at (148, 12)) opens the hall of fame.
open_hall() {
    click_client "$main" 222 28
    wait_hall
}

# Parts of the hall of fame's table, in its client area (the table's paint box is at (16, 128)): the
# first row's band (y = 49 to 75 of the table), the strip of that band left of the names, where only
# a highlight would show, and everything below the first row.
first_row=16,177,513,27
band_margin=17,178,8,24
below_first=16,205,513,180
# A part of the painted dialog: two looks in a row alike.
region_settled() { # rect [r,g,b]: sets seen, the player's JSON for it
    local previous=$seen
    seen=$("$py" "$player" region --window "$hall" --rect "$1" ${2:+--colour "$2"})
    [ "$seen" = "$previous" ]
}
region() { # rect [r,g,b]: the player's JSON for it
    seen=""
    wait_until region_settled "$@" || fail "the hall of fame kept changing: $seen"
    echo "$seen"
}

# --- First run: the table is empty; a game is played to its end.
start_xvfb 1920x1080
start_locked
enter_name "маша"

open_hall
shot readonly-empty-hall
empty_first=$(region "$first_row" 255,0,0)
empty_margin=$(region "$band_margin")
empty_below=$(region "$below_first")
close_hall

play_game
wait_hall
close_hall
end_with_escape_enter

saved=$data/brumziki/Scores.tbl
check_result_lines "$saved" "$((finished - started + 1))" "$removed МАША" ||
    fail "the user's results file does not hold the game's result"
expect "[ '$(LC_ALL=C ls -A "$data/brumziki" | tr '\n' ' ')' = 'Scores.tbl Scores.tbl.lock ' ]" \
    "the user's results folder holds more than Scores.tbl and its lock: $(ls -A "$data/brumziki" | tr '\n' ' ')"
expect "[ '$(ls -A "$bin")' = brumziki ]" \
    "something was written beside the program: $(ls -A "$bin" | tr '\n' ' ')"
cp "$saved" "$work/after-first-run.tbl"

# --- Second run: the hall of fame, opened with its button, shows the one result on its first row,
# in red, without a highlight (no game has ended in this run), and nothing below it.
start_locked
wait_named "Имя игрока" >/dev/null
xdotool key Escape
wait_windows 1
open_hall
shot readonly-second-run-hall
shown_first=$(region "$first_row" 255,0,0)
red=$(($(field "$shown_first" near) - $(field "$empty_first" near)))
echo "the first row shows $red red pixels more than the empty table's"
expect "[ $red -ge 300 ]" "the hall of fame's first row shows no red result: $red red pixels more than when empty"
expect "[ '$(field "$(region "$band_margin")" digest)' = '$(field "$empty_margin" digest)' ]" \
    "the first row is highlighted, though no game ended in this run"
expect "[ '$(field "$(region "$below_first")" digest)' = '$(field "$empty_below" digest)' ]" \
    "the hall of fame shows more than one row"
close_hall
end_with_escape_enter
cmp -s "$saved" "$work/after-first-run.tbl" || fail "the second run changed the results file"
expect "[ '$(ls -A "$bin")' = brumziki ]" \
    "something was written beside the program: $(ls -A "$bin" | tr '\n' ' ')"

[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "read-only install passed"
