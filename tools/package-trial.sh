#!/usr/bin/env bash
# Tries the Debian package as a player gets it, on a system that never built the game: a fresh
# Debian root made by debootstrap, the package installed there by apt-get, the game started from its
# desktop entry's Exec line by an unprivileged user's login shell on a private Xvfb, a whole game
# played to a result in that user's data folder, the manual page shown, and the package purged with
# the dependencies it brought: the root then holds what it held before, the player's results apart.
# Usage: sudo bash tools/package-trial.sh brumziki_<version>_<arch>.deb [root folder]
# The root folder (default /var/tmp/brumziki-trial) is made on the first run and reused after.
# Needs root, Debian's mirror, and `bash tools/deps.sh trial`.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
deb=$(realpath "$1") root=${2:-/var/tmp/brumziki-trial}
[ "$(id -u)" = 0 ] || { echo "run as root" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

# Mounts made below vanish with this process: it runs in a private mount namespace.
if [ -z "${BRUM_TRIAL_NAMESPACE:-}" ]; then
    exec env BRUM_TRIAL_NAMESPACE=1 unshare -m --propagation private bash "$0" "$@"
fi

if [ ! -x "$root/usr/bin/apt-get" ]; then
    echo "== debootstrap bookworm into $root"
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.debootstrap.log"
fi
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q >/dev/null
# The manual page viewer, and a player: set up before the picture of the root taken below.
in_root apt-get install -y -q --no-install-recommends man-db >/dev/null
# A player of a run before, with the results of that run, makes way for a new one.
in_root userdel --remove player 2>/dev/null || true
in_root useradd --create-home --shell /bin/bash player

# Every file of the root but the caches, logs and package lists, which change by themselves.
picture() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./var/cache \
        -o -path ./var/log -o -path ./var/lib/apt -o -path ./home/player \) -prune -o -print) |
        LC_ALL=C sort
}
picture >"$root.before"

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get install -y -q --no-install-recommends "./tmp/$(basename "$deb")" | tail -3
in_root dpkg -L brumziki

# --- The game on a private Xvfb, its socket shared into the root; driven from outside, as the
# real-window tests drive it.
source "$here/../tests/view/gui/common.sh"
start_xvfb 1280x1024
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' \
    "$root/usr/share/applications/io.github.brumziki.Brumziki.desktop")
echo "== as player: $exec_line"
# A login shell gives the player's own PATH (/usr/games among it) and home.
chroot "$root" runuser -l player -c "DISPLAY=$DISPLAY LANG=C.UTF-8 exec $exec_line" \
    >"$work/app.out" 2>"$work/app.err" &
apppid=$!
wait_windows 2
main=$(window_named "Брумзики")
[ -n "$main" ] || fail "no main window titled Брумзики"
enter_name "ИГРОК"
play_game
wait_hall
close_hall
end_with_escape_enter
saved=$root/home/player/.local/share/brumziki/Scores.tbl
check_result_lines "$saved" "$((finished - started + 1))" "$removed ИГРОК" || fail "no result in $saved"
chroot "$root" ls -l /home/player/.local/share/brumziki/
[ "$(ls -A "$root/usr/games")" = brumziki ] || fail "something was written beside the program"
echo "== man 6 brumziki, as player"
chroot "$root" runuser -l player -c 'MANWIDTH=80 man --warnings 6 brumziki 2>&1 >/dev/null' >"$work/man.err"
[ ! -s "$work/man.err" ] || fail "man 6 brumziki warns: $(cat "$work/man.err")"
chroot "$root" runuser -l player -c 'LANG=C.UTF-8 MANWIDTH=80 man 6 brumziki' | head -12
umount "$root/tmp/.X11-unix"

echo "== apt-get purge brumziki; apt-get autoremove --purge"
in_root apt-get purge -y -q brumziki | tail -2
in_root apt-get autoremove --purge -y -q | tail -1
rm "$root/tmp/$(basename "$deb")"
! in_root dpkg -s brumziki >/dev/null 2>&1 || fail "dpkg still knows brumziki"
picture >"$root.after"
if ! diff "$root.before" "$root.after" >"$work/left"; then
    sed 's/^/  /' "$work/left" >&2
    fail "the root differs from before the install"
fi
echo "the root holds what it held before the install; the player keeps $saved"
