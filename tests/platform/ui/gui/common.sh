# Shared start of the sample program's real-window tests, sourced by them after setting app (the
# program) and class (its window class): the test kit's folder, which becomes the current one, a
# private X server, and the program started there. A failure also shows the program's log.
source "$(dirname "${BASH_SOURCE[0]}")/../../../kit/gui.sh"
on_failure() { [ -f "$work/sample-log.txt" ] && cat "$work/sample-log.txt" >&2; }
start_xvfb 1280x1024
cd "$work"

# The program started with a fresh log (it writes sample-log.txt when it ends), with the variables
# and arguments given, once its main window shows; sets main, and mx and my, where its client area
# begins.
start_app() { # [NAME=value...] [program arguments...]
    local variables=()
    while [ $# -gt 0 ] && [[ $1 == *=* ]]; do
        variables+=("$1")
        shift
    done
    rm -f sample-log.txt
    env "${variables[@]}" "$app" "$@" >app.out 2>app.err &
    apppid=$!
    wait_windows 1
    main=$(windows | head -1)
    geometry "$main"
    mx=$X
    my=$Y
}
