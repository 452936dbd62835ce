#!/usr/bin/env bash
# End to end in a real X server: a problem solved and saved through the diskette and the
# problem list window, the text editor started on the saved file (a fake editor named by
# KAVO_EDITOR records what it was given); then a tool added in the tools editor, opened
# from the menu with the keyboard, and started from its new menu entry. Screenshots are kept.
# Usage: kavo_problems_tools.sh <kavo executable> <output folder>
set -euo pipefail
source "$(dirname "$0")/x_session.sh"

kavo=$(readlink -f "$1")
out=$2
work="$out/tools run"  # a blank in every path kavo builds
rm -rf "$work"
mkdir -p "$work"
shots="$out/problems-tools"
rm -rf "$shots"
mkdir -p "$shots"
editorLog="$out/editor-args.txt"
marker="$out/tool-marker.txt"
rm -f "$editorLog" "$marker"

cat >"$work/fake-editor.sh" <<SCRIPT
#!/bin/sh
{ echo "count: \$#"; echo "arg: \$1"; echo "resolved: \$(readlink -f "\$1")"; } >"$editorLog"
SCRIPT
cat >"$work/marker.sh" <<SCRIPT
#!/bin/sh
pwd >"$marker"
SCRIPT
chmod +x "$work/fake-editor.sh" "$work/marker.sh"

start_x "$out/xvfb-problems-tools.log"
start_kavo "$shots/start.png" "$work" "$out/kavo-problems-tools.log" \
    "$out/kavo-problems-tools.log" KAVO_EDITOR="\"$work/fake-editor.sh\"" KAVO_MESSAGES_TO_STDERR=1

fail() {
    echo "$1" >&2
    import -window root "$shots/failure.png" || true
    exit 1
}

# ---- Save the problem ----
type_masses_and_calc 10 20 30
wait_for "$WAIT_LIMIT" "the diskette that Calc shows" save_button_shown ||
    fail "no diskette after Calc"
# BtGrd, the diskette: 225 x 240 twips at (9600, 6540), 15 x 16 pixels at (640, 436).
click 647 444
list=$(wait_for_window '^Guardar problema$') || fail "the problem list window did not open"
wait_for_focus "$list" "the problem list" || fail "the problem list did not take the keyboard"
# IdF: 2295 x 300 twips at (120, 1800), 153 x 20 pixels at (8, 120).
click_in "$list" 84 130
xdotool type --delay 50 "leccion"
wait_for "$WAIT_LIMIT" "the typed name in the name box" window_text_at "$list" 18 130 30 ||
    fail "the name box does not show the typed name"
import -window root "$shots/save-name-typed.png"
xdotool key Return

saved="$work/Prbls/leccion.txt"
wait_for_file "$saved" || fail "no problem file $saved"
# The fake editor writes its record line by line; "resolved:" is the last.
wait_for "$WAIT_LIMIT" "the text editor's record of its start" grep -q '^resolved: ' "$editorLog" ||
    fail "the text editor was not started"
wait_for_closed '^Guardar problema$' || fail "the problem list stayed open"
import -window root "$shots/saved.png"

text=$(iconv -f CP1252 -t UTF-8 "$saved" | tr -d '\r')
for line in \
    "Las siguientes masas están conectadas por cuerdas de masas despreciables en planos consecutivos:" \
    "m1 = 10 kg, ángulo del plano = 45°" \
    "m2 = 20 kg, ángulo del plano = 0°" \
    "m3 = 30 kg, ángulo del plano = 45° (sentido horario)" \
    "R: " \
    "T1 - 10 · g · sin(45) = 10 · a" \
    "a = 138.7 / 60 = 2.312 m/s²"; do
    grep -qxF -- "$line" <<<"$text" || fail "problem file lacks: $line"
done
lines=$(wc -l <"$saved")
crlf=$(grep -c $'\r$' "$saved" || true)
[[ $lines == "$crlf" ]] || fail "problem file: $crlf of $lines lines end with CR LF"
grep -qxF "count: 1" "$editorLog" || fail "editor got $(cat "$editorLog")"
grep -qxF "resolved: $(readlink -f "$saved")" "$editorLog" ||
    fail "editor was not given the problem file: $(cat "$editorLog")"
grep -qF "Prbls/leccion.txt" "$out/kavo-problems-tools.log" || fail "no saved message"
echo "problem saved to $saved, editor started on it"

# ---- Add a tool in the tools editor ----
click 444 159  # the main window takes the keyboard
key_menu alt+u || fail "Utilidades did not open"
xdotool key Return  # Edición utilidades
editor=$(wait_for_window '^Edición utilidades$') || fail "the tools editor did not open"
wait_for_focus "$editor" "the tools editor" || fail "the tools editor did not take the keyboard"
# "+": 345 x 270 twips at (2325, 345), 23 x 18 pixels at (155, 23); it puts the focus in the
# title field. Enter walks the fields and ends on "<-".
click_in "$editor" 166 32
xdotool type --delay 30 "Marca"
xdotool key Return
xdotool type --delay 20 "$work/marker.sh"
xdotool key Return Return Return
# "<-": 390 x 260 twips at (120, 2480) in the frame at (2805, 255): 26 x 17 pixels at (195, 182).
click_in "$editor" 208 190
import -window root "$shots/tools-editor.png"
# "Ok": 795 x 300 twips at (1200, 2775), 53 x 20 pixels at (80, 185).
click_in "$editor" 106 195
wait_for_closed '^Edición utilidades$' || fail "the tools editor stayed open"
tr -d '\r' <"$work/Tools.rel" | grep -qxF "Marca" || fail "Tools.rel lacks the tool"

# ---- Start it from its menu entry ----
click 444 159
key_menu alt+u || fail "Utilidades did not open"
xdotool key Down
wait_for "$WAIT_LIMIT" "the new tool's entry chosen in Utilidades" menu_last_entry_chosen ||
    fail "Down did not reach the new tool's entry"
import -window root "$shots/tools-menu.png"
xdotool key Return
wait_for_file "$marker" || fail "the tool did not run"
[[ $(cat "$marker") == "$(readlink -f "$work")" ]] || fail "the tool ran in $(cat "$marker")"
echo "tool added and started; screenshots in $shots"
