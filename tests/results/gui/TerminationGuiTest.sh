#!/usr/bin/env bash
# Ends a program holding an unsaved result, on the real display under a private Xvfb, by SIGTERM,
# SIGINT and SIGHUP, while it waits with nothing to do and while a modal dialog is open; sends a
# second signal inside its destroy handler and a third after its application has gone. Each time
# it must end by itself, with exit status 0, and the result must be in "Scores.tbl".
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/../../kit/gui.sh"
start_xvfb 1024x768
export LC_ALL=C
cd "$work"

expected=$(printf '08710002/05/24SIGNAL\r\n' | od -An -tx1)
for mode in idle modal; do
    for sig in TERM INT HUP; do
        case="$mode, SIG$sig"
        rm -f ready dialog-ended exiting app-gone go-on go-on-2 Scores.tbl
        # Default actions for all three, as a desktop starts a program (a background job of a
        # script would otherwise inherit an ignored SIGINT, which the program rightly keeps).
        env --default-signal=INT,TERM,HUP "$app" "$mode" >app.out 2>app.err &
        apppid=$!
        wait_for_file ready "$case: the program did not start"
        kill -"$sig" "$apppid"
        wait_for_file exiting "$case: the program did not end in order"
        [ "$mode" = modal ] && { [ -e dialog-ended ] || fail "$case: the dialog's loop was not ended first"; }
        kill -TERM "$apppid"
        touch go-on
        wait_for_file app-gone "$case: the exit did not go on after a second signal"
        kill -"$sig" "$apppid"
        touch go-on-2
        wait_for_exit "$case: after a signal during its exit"
        [ "$app_status" = 0 ] || fail "$case: ended with status $app_status after a signal during its exit"
        [ "$(od -An -tx1 <Scores.tbl)" = "$expected" ] || fail "$case: the result was not saved"
    done
done
echo "every termination signal ended the program in order and saved its result"
