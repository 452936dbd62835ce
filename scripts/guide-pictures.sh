#!/usr/bin/env bash
# The user guide's pictures of the main window, made in a real X server as the end-to-end
# scripts do (tests/e2e/x_session.sh): the frictionless problem with its motion at 5 s
# (kavo-calc.png), and a problem with friction solved, its motion running against the net
# force so that it stops and turns (kavo-friction.png), and the first problem with friction,
# which stays at rest. On the way it keeps shots of the
# window with friction off and on, before and after Calc, and of a refused coefficient, to
# look at the layout in each language and scale. The guide takes calc.png and friction.png
# of a run at scale 1 in Spanish, with the metadata stripped (convert -strip).
# Usage: guide-pictures.sh <kavo executable> <output folder> [scale, default 1] [es|ca|en]
set -euo pipefail
SCALE=${3:-1}
lang=${4:-es}
if [[ $SCALE != 1 ]]; then
    SCREEN=$((800 * SCALE))x$((750 * SCALE))x24
fi
source "$(dirname "$0")/../tests/e2e/x_session.sh"

kavo=$(readlink -f "$1")
mkdir -p "$2"
shots=$(readlink -f "$2")
work="$session/work"
mkdir -p "$work"
if [[ $lang != es ]]; then
    mkdir -p "$XDG_CONFIG_HOME/Kavo"
    printf '[Interface]\nLanguage=%s\n' "$lang" >"$XDG_CONFIG_HOME/Kavo/kavo.conf"
fi
results="$work/results.txt"

fail() {
    echo "$1" >&2
    import -window root "$shots/failure.png" || true
    exit 1
}
until_shown() {
    wait_for "$WAIT_LIMIT" "$@" || fail "not shown: $1"
}
shot() {
    shoot_window "${2:-$window}" "$shots/$1.png"
}
# retype <client x> <client y> <text>: a click into a box, its text replaced.
retype() {
    click "$1" "$2"
    xdotool key ctrl+a BackSpace
    [[ -z $3 ]] || xdotool type --delay 50 -- "$3"
}
# angle <row> <degrees>: the angle list's box of the left (row 132) or right (row 324) plane.
angle() {
    retype 430 "$1" "$2"
    xdotool key Return
}
calc() {
    rm -f "$results"
    click 651 75
}
calculated() {
    wait_for_file "$results" || fail "no results after Calc"
    until_shown "the results (the diskette beside them)" save_button_shown
}
# motion <Vo> <t>: the motion panel's IdV0 and IdT, then Enter.
motion() {
    retype 103 465 "$1"
    retype 245 465 "$2"
    xdotool key Return
    until_shown "the velocity at $2 s" client_text_at 191 497 28
}

start_x "$shots/xvfb.log"
start_kavo "$shots/screen-start.png" "$work" "$work/kavo.out" "$work/kavo.err" \
    KAVO_RESULTS_FILE="$results" QT_SCALE_FACTOR="$SCALE"

# The frictionless problem: masses 13, 46 and 18 kg on planes of 45°, Vo 0 and t 5 s.
type_masses_and_calc 13 46 18
calculated
motion 0 5
shot calc

# Friction on (OpRoz, in the strip at the top of "Datos"): the coefficient boxes show.
click 391 79
until_shown "the coefficient boxes" client_text_at 412 179 26
shot friction-on
# The die's hint beside the check box, on its light violet.
xdotool mousemove --sync $((X + 576 * SCALE)) $((clientTop + 76 * SCALE))
until_shown "the die's hint" client_pixel_is 478 70 "#C0C0FF"
shot friction-hint
# A static coefficient below the kinetic one is refused at Calc.
retype 482 179 "0.1"
calc
box=$(wait_for_window '^Coe?ff?icient') || fail "no message for the refused coefficient"
shot refused "$box"
xdotool key Return
wait_for_closed '^Coe?ff?icient' || fail "the message did not close"
# With no window manager the keyboard goes back to the main window only when given to it.
xdotool windowfocus --sync "$window"

# A problem that slides: 10, 5 and 40 kg on 30° and 60°, µk 0.2 and µs 0.3 on every plane;
# started at 4 m/s against the net force, it stops and turns.
retype 482 179 "0.3"
angle 132 30
angle 324 60
retype 444 159 10
retype 444 243 5
retype 444 349 40
calc
calculated
shot friction-calc
cp "$results" "$shots/friction-results.txt"
motion -4 2
shot friction
# The first problem again with friction: it stays at rest, the static friction shared.
angle 132 45
angle 324 45
retype 444 159 13
retype 444 243 46
retype 444 349 18
calc
calculated
cp "$results" "$shots/rest-results.txt"
shot friction-rest
# Friction off again: the window as without it, the boxes hidden.
click 391 79
no_text_at() { ! client_text_at "$@"; }
until_shown "the boxes hidden" no_text_at 412 179 26
shot friction-off
echo "pictures in $shots"
