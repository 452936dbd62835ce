#!/usr/bin/env bash
# End to end in a real X server: start kavo in an empty folder, click the camera button at
# its design place, type a name into "Dirs & Files" and press Enter, then check that the JPEG
# stands in that folder, the BMP is gone, and the message (routed to stderr) names the JPEG.
# Usage: kavo_export.sh <kavo executable> <output folder>
set -euo pipefail
source "$(dirname "$0")/x_session.sh"

kavo=$(readlink -f "$1")
out=$2
mkdir -p "$out"
# A blank in the folder name: the converter must still get the base as one argument.
work="$out/export run"
shot="$out/kavo-export.png"
dialogShot="$out/kavo-export-browser.png"
rm -rf "$work" "$shot" "$dialogShot"
mkdir -p "$work"

start_x "$out/xvfb-export.log"
# The browser starts at kavo's current directory, so kavo runs inside the work folder.
start_kavo "$out/export-start.png" "$work" "$out/kavo-export.log" "$out/kavo-export.err" \
    KAVO_MESSAGES_TO_STDERR=1

fail() {
    echo "$1" >&2
    ls -la "$work" >&2
    exit 1
}

# ImFoto: 480 x 480 twips at (4200, 0), that is 32 x 32 pixels at (280, 0).
click 296 16
browser=$(wait_for_window "^Dirs & Files$") || fail "Dirs & Files did not appear"
wait_for_focus "$browser" "Dirs & Files" || fail "Dirs & Files did not take the keyboard"
# IdFtx: 2295 x 285 twips at (3240, 2355), that is 153 x 19 pixels at (216, 157).
click_in "$browser" 292 166
xdotool type --delay 50 "caso1"
wait_for "$WAIT_LIMIT" "the typed name in the name box" window_text_at "$browser" 226 166 30 ||
    fail "the name box does not show the typed name"
import -window root "$dialogShot"
xdotool key Return

jpeg="$work/caso1.jpg"
wait_for "$WAIT_LIMIT" "the message naming the kept file" \
    grep -qF "Gráfico guardado:" "$out/kavo-export.err" || true
wait_for_closed "^Dirs & Files$" || fail "Dirs & Files stayed open"
import -window root "$shot"

grep -qF "Gráfico guardado:" "$out/kavo-export.err" || fail "no message naming the kept file"
grep -qF "$jpeg" "$out/kavo-export.err" || fail "the message does not name $jpeg"
[[ -s $jpeg ]] || fail "no JPEG at $jpeg"
[[ ! -e $work/caso1.bmp ]] || fail "the BMP was not removed"
[[ $(identify -format "%m %wx%h" "$jpeg") == "JPEG 302x191" ]] || fail "not a 302x191 JPEG"
echo "JPEG kept at $jpeg; screenshots in $dialogShot and $shot"
