#!/usr/bin/env bash
# End to end in a real X server: start kavo, type three masses into the mass boxes and click
# "Calc" with the pointer at the places the window's design gives them, then check the
# results the window shows (through the KAVO_RESULTS_FILE automation hook) and keep a
# screenshot.
# Usage: kavo_calc.sh <kavo executable> <output folder>
set -euo pipefail

kavo=$1
out=$2
mkdir -p "$out"
results="$out/results.txt"
shot="$out/kavo-calc.png"
rm -f "$results" "$shot"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# A display nobody uses.
display=""
for n in $(seq 71 140); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
        display=":$n"
        break
    fi
done
[[ -n $display ]] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

KAVO_RESULTS_FILE="$results" KAVO_MESSAGES_TO_STDERR=1 QT_QPA_PLATFORM=xcb \
    "$kavo" >"$out/kavo.log" 2>&1 &
pids+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name Kavo | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
sleep 0.5

pixel() {  # pixel <x> <y>: the colour on screen as r,g,b
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# The client area starts below the menu bar: find it by the black top border of the figure
# box, which the design puts 32 pixels below the client's top.
column=$((X + 250))
clientTop=""
import -window root "$out/start.png"
for dy in $(seq 0 90); do
    colour=$(convert "$out/start.png" -format "%[fx:int(255*p{$column,$((Y + dy))}.r)],%[fx:int(255*p{$column,$((Y + dy))}.g)],%[fx:int(255*p{$column,$((Y + dy))}.b)]" info:)
    if [[ $colour == "0,0,0" ]]; then
        clientTop=$((Y + dy - 32))
        break
    fi
done
[[ -n $clientTop ]] || { echo "figure box border not found" >&2; exit 1; }
echo "window $window at $X,$Y ${WIDTH}x$HEIGHT, client top $clientTop"

click() {  # click <client x> <client y>
    xdotool mousemove --sync $((X + $1)) $((clientTop + $2)) click 1
    sleep 0.2
}

# Mass boxes IdM(0..2): the "Datos" frame at (368, 56), the plane frames inside it at (16, 32),
# (16, 144), (16, 224), the boxes 44 x 20 at (38, 61), (38, 33), (38, 59) inside those.
masses=(10 20 30)
boxCentres=("444 159" "444 243" "444 349")
for i in 0 1 2; do
    click ${boxCentres[$i]}
    xdotool type --delay 50 "${masses[$i]}"
done
# "Calc": 34 x 18 at (266, 10) in the "Datos" frame.
click 651 75
for _ in $(seq 50); do
    [[ -s $results ]] && break
    sleep 0.1
done
sleep 0.3
import -window root "$shot"

expected_lines=(
    "Sistema:"
    "T1 - 10 · g · sin(45) = 10 · a"
    "T2 - T1 = 20 · a"
    "30 · g · sin(45) - T2 = 30 · a"
    "a = 138.7 / 60 = 2.312 m/s²"
)
[[ -s $results ]] || { echo "no results after Calc" >&2; cat "$out/kavo.log" >&2; exit 1; }
for line in "${expected_lines[@]}"; do
    if ! tr -d '\r' <"$results" | grep -qxF -- "$line"; then
        echo "missing line: $line" >&2
        cat "$results" >&2
        exit 1
    fi
done
echo "results as expected; screenshot in $shot"
