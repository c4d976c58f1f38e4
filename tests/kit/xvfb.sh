# A private X server for a real-window test, sourced by the test. Needs: work (the test's folder)
# and fail; sets xvfb (the server's process, for the test's cleanup to end) and DISPLAY.

start_xvfb() { # WIDTHxHEIGHT
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "$work/display"
    # The server picks a display number nobody uses and tells it on a file descriptor.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    local disp
    disp=$(head -1 "$work/display")
    [ -n "$disp" ] || fail "Xvfb did not start"
    export DISPLAY=":$disp"
}
