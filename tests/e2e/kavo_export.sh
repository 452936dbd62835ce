#!/usr/bin/env bash
# End to end in a real X server: start kavo in an empty folder, click the camera button at
# its design place, type a name into "Dirs & Files" and press Enter, then check that the JPEG
# stands in that folder, the BMP is gone, and the message (routed to stderr) names the JPEG.
# Usage: kavo_export.sh <kavo executable> <output folder>
set -euo pipefail

kavo=$1
out=$2
mkdir -p "$out"
# A blank in the folder name: the converter must still get the base as one argument.
work="$out/export run"
shot="$out/kavo-export.png"
dialogShot="$out/kavo-export-browser.png"
rm -rf "$work" "$shot" "$dialogShot"
mkdir -p "$work"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# A display nobody uses.
display=""
for n in $(seq 141 210); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
        display=":$n"
        break
    fi
done
[[ -n $display ]] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb-export.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# The browser starts at kavo's current directory, so kavo runs inside the work folder.
(cd "$work" && KAVO_MESSAGES_TO_STDERR=1 QT_QPA_PLATFORM=xcb exec "$kavo") \
    >"$out/kavo-export.log" 2>"$out/kavo-export.err" &
pids+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name Kavo | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
sleep 0.5

# The client area starts below the menu bar: find it by the black top border of the figure
# box, which the design puts 32 pixels below the client's top.
column=$((X + 250))
clientTop=""
import -window root "$out/export-start.png"
for dy in $(seq 0 90); do
    colour=$(convert "$out/export-start.png" -format "%[fx:int(255*p{$column,$((Y + dy))}.r)],%[fx:int(255*p{$column,$((Y + dy))}.g)],%[fx:int(255*p{$column,$((Y + dy))}.b)]" info:)
    if [[ $colour == "0,0,0" ]]; then
        clientTop=$((Y + dy - 32))
        break
    fi
done
[[ -n $clientTop ]] || { echo "figure box border not found" >&2; exit 1; }
echo "window $window at $X,$Y ${WIDTH}x$HEIGHT, client top $clientTop"

# ImFoto: 480 x 480 twips at (4200, 0), that is 32 x 32 pixels at (280, 0).
xdotool mousemove --sync $((X + 296)) $((clientTop + 16)) click 1

browser=$(timeout 20 xdotool search --sync --onlyvisible --name "Dirs & Files" | head -n 1) || {
    echo "Dirs & Files did not appear" >&2
    cat "$out/kavo-export.err" >&2
    exit 1
}
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$browser")"
# IdFtx: 2295 x 285 twips at (3240, 2355), that is 153 x 19 pixels at (216, 157).
xdotool mousemove --sync $((X + 292)) $((Y + 166)) click 1
sleep 0.2
xdotool type --delay 50 "caso1"
sleep 0.2
import -window root "$dialogShot"
xdotool key Return

jpeg="$work/caso1.jpg"
for _ in $(seq 200); do
    grep -qF "Gráfico guardado:" "$out/kavo-export.err" && break
    sleep 0.1
done
sleep 0.3
import -window root "$shot"

fail() {
    echo "$1" >&2
    ls -la "$work" >&2
    cat "$out/kavo-export.err" >&2
    exit 1
}
grep -qF "Gráfico guardado:" "$out/kavo-export.err" || fail "no message naming the kept file"
grep -qF "$jpeg" "$out/kavo-export.err" || fail "the message does not name $jpeg"
[[ -s $jpeg ]] || fail "no JPEG at $jpeg"
[[ ! -e $work/caso1.bmp ]] || fail "the BMP was not removed"
[[ $(identify -format "%m %wx%h" "$jpeg") == "JPEG 302x191" ]] || fail "not a 302x191 JPEG"
echo "JPEG kept at $jpeg; screenshots in $dialogShot and $shot"
