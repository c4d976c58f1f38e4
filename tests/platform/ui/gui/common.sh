# Shared start of the sample program's real-window tests, sourced by them after setting app (the
# program) and class (the window class to look for): a fresh folder that becomes the current one,
# a cleanup on exit, a failure that shows the program's log, a private X server, and finding
# windows and pixels. Sets work, xvfb, apppid and DISPLAY.
work=$(mktemp -d)
xvfb=""
apppid=""
cleanup() {
    [ -n "$apppid" ] && kill "$apppid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/sample-log.txt" ] && cat "$work/sample-log.txt" >&2
    # Whether the program was still there, and what it said, tell a slow start from a failed one.
    if [ -n "$apppid" ]; then
        kill -0 "$apppid" 2>/dev/null && echo "  the program is still running" >&2 ||
            echo "  the program has ended" >&2
    fi
    [ -s "$work/app.err" ] && sed 's/^/  program: /' "$work/app.err" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../../kit/xvfb.sh"
start_xvfb 1280x1024
cd "$work"

windows() { xdotool search --onlyvisible --class "$class" 2>/dev/null || true; }
wait_windows() { # count
    for _ in $(seq 100); do [ "$(windows | wc -l)" -eq "$1" ] && return 0; sleep 0.1; done
    fail "expected $1 window(s) of class $class, have $(windows | wc -l)"
}
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1; }
