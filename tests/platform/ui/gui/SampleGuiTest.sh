#!/usr/bin/env bash
# Drives the sample program in a real window under a private Xvfb with xdotool: drawing on a press,
# the double-click order, capture, key preview and capitals in the edit box, the clock going on
# behind a modal dialog and behind the close question, a timer enabled twice, the close question
# refused and accepted, and an orderly end on SIGTERM. The program writes its log when it ends.
set -euo pipefail
app=$(realpath "$1")
class=brum_ui_sample
source "$(dirname "$0")/common.sh"

log_has() { grep -qx -- "$1" sample-log.txt || fail "log lacks '$1'"; }

# --- One session: mouse, keys, dialog, question refused then accepted.
start_app
# The paint box starts at (10, 74) of the client area; a double-click draws the mark at once.
xdotool mousemove --window "$main" 60 130 click --repeat 2 --delay 60 1
wait_for_pixel $((mx + 60)) $((my + 130)) "#FF0000" "no mark under the pointer"
# Press in the paint box, drag off over the edit box, release there: no click. The press comes
# more than a double-click's time after the double-click, so that it starts a click of its own.
sleep 0.6
xdotool mousemove --window "$main" 120 200 mousedown 1 mousemove --window "$main" 330 250 mouseup 1
# Keys go through the X server as a keyboard's would (events sent to a window directly would leave
# the server's idea of the keys held out of step). Typing goes to the edit box (focused when the
# form was activated, at (270, 74), 140 x 30), after the form's key preview.
# Latin letters after Cyrillic ones: the layout goes back only once the box shows the four
# Cyrillic letters (the program has read their keys).
type_russian "ёжик"
wait_until shows_letters "$main" 272,76,136,26 4 || fail "the edit box does not show ЁЖИК"
setxkbmap -layout us
xdotool type --delay 40 " ab"
# A running timer enabled again keeps its period: F2 three times, 1.3 s apart, so that it comes at
# another point of the one-second period each time.
for _ in 1 2 3; do xdotool key F2; sleep 1.3; done
# The modal dialog open for three seconds (the time the clock must go on behind it), closed with
# its button.
xdotool mousemove --window "$main" 153 45 click 1
wait_windows 2
sleep 3.2
dialog=$(windows | grep -vx "$main" | head -1)
xdotool mousemove --window "$dialog" 110 64 click 1
wait_windows 1
# The close question refused (Escape on the box), then accepted (Enter on it).
xdotool key Escape
wait_windows 2
sleep 2.2 # the clock goes on behind the question for two seconds
xdotool key Escape
wait_windows 1
xdotool key Escape
wait_windows 2
xdotool key Return
wait_for_exit "after the question was answered Yes"
[ "$app_status" -eq 0 ] || fail "the program ended with exit status $app_status"

log_has "down"
[ "$(grep -A2 -x dblclick sample-log.txt | head -2 | tr '\n' ' ')" = "dblclick down:double " ] ||
    fail "the double-click was not handled before its press"
grep -B1 -x "up:outside" sample-log.txt | head -1 | grep -qx "down" || fail "the drag did not end with a release off the box"
[ "$(grep -c -x click sample-log.txt)" -eq 1 ] || fail "expected exactly one click (the first of the double-click)"
log_has "edit ЁЖИК AB"
log_has "formkey:65"
[ "$(grep -c '^activate$' sample-log.txt)" -eq 1 ] || fail "the main form was activated more than once"
# The clock went on behind the dialog (three seconds) and behind the question (two).
read -r opened closed activations < <(awk -F: '/^dialog:/{o=$2} /^dialog-closed:/{c=$3; a=$4} END{print o, c, a}' sample-log.txt)
[ $((closed - opened)) -ge 3 ] || fail "the clock stood still behind the dialog ($opened -> $closed)"
[ "$activations" -eq 1 ] || fail "the dialog was activated $activations times"
read -r asked answered < <(awk -F: '/^closequery:/{q=$2; getline; if ($2 == 2) {print q, $3; exit}}' sample-log.txt)
[ $((answered - asked)) -ge 2 ] || fail "the clock stood still behind the question ($asked -> $answered)"
grep -q '^answer:6:' sample-log.txt || fail "the question was never answered Yes"
# Enabling the running timer again did not restart its period: the next tick came one period after
# the previous one (a restart would put it a whole period after the key).
awk -F: '/^reenable-at:/{a=$2} /^reenable-next:/{ if (a >= 150) { n++; if (a + $2 > 1150) bad++ } }
         END { exit !(n > 0 && bad == 0) }' sample-log.txt || fail "enabling the running timer restarted it"
log_has "destroy"

# --- SIGTERM: the program ends in order without the question.
start_app
kill -TERM "$apppid"
wait_for_exit "on SIGTERM"
[ "$app_status" -eq 0 ] || fail "the program ended with exit status $app_status on SIGTERM"
log_has "destroy"
grep -q '^closequery' sample-log.txt && fail "SIGTERM asked the close question"
echo "sample window passed"
