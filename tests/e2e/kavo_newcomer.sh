#!/usr/bin/env bash
# End to end in a real X server, the path a newcomer takes in one run: random masses from the
# die, "Calc", a time in the motion panel, the problem saved and opened again through the
# problem list, the figure exported as JPEG, a tool added and started, About opened and
# closed, and "Salir". Then every file the run should have written is checked byte for byte
# where its bytes do not depend on the random masses, and computed from the masses where
# they do. A fake editor (KAVO_EDITOR, a program name with a blank plus an option) records
# every start. Screenshots of each step are kept; the user guide's pictures in docs/images/
# are 05-motion (kavo-calc.png), 08-open-list, 09-dirs-files and 10-tools-editor of a run at
# scale 1, with the metadata stripped (convert -strip).
# Usage: kavo_newcomer.sh <kavo executable> <output folder> [scale factor, default 1]
set -euo pipefail
SCALE=${3:-1}
if [[ $SCALE != 1 ]]; then
    SCREEN=$((800 * SCALE))x$((750 * SCALE))x24
fi
source "$(dirname "$0")/x_session.sh"

kavo=$(readlink -f "$1")
mkdir -p "$2"
out=$(readlink -f "$2")
suffix=""
[[ $SCALE == 1 ]] || suffix="-${SCALE}x"
shots="$out/newcomer$suffix"
work="$out/newcomer run$suffix"  # a blank in every path kavo builds
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"
editorLog="$shots/editor-starts.txt"
marker="$shots/tool-marker.txt"
results="$shots/results.txt"
log="$shots/kavo.out"
err="$shots/kavo.err"

cat >"$work/fake editor.sh" <<SCRIPT
#!/bin/sh
{ echo "start in \$(pwd)"; for a in "\$@"; do echo "arg: \$a"; done; } >>"$editorLog"
SCRIPT
cat >"$work/marker.sh" <<SCRIPT
#!/bin/sh
pwd >"$marker"
SCRIPT
chmod +x "$work/fake editor.sh" "$work/marker.sh"

step=0
# shot <name> [window]: the next numbered screenshot, of one window or of the main window.
# Each is taken once the step's outcome shows on screen (waited for before it).
shot() {
    step=$((step + 1))
    shoot_window "${2:-$window}" "$shots/$(printf '%02d' "$step")-$1.png"
}

fail() {
    echo "$1" >&2
    import -window root "$shots/failure.png" || true
    exit 1
}

# until_shown <what> <condition> [arguments]: waits for a condition of x_session.sh, or fails.
until_shown() {
    wait_for "$WAIT_LIMIT" "$@" || fail "not shown: $1"
}

start_x "$shots/xvfb.log"
# Its exit code counts: under the asan preset only the system's D-Bus library may keep memory.
here=$(dirname "$(readlink -f "$0")")
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
start_kavo "$shots/screen-start.png" "$work" "$log" "$err" \
    KAVO_EDITOR="\"$work/fake editor.sh\" -n" KAVO_MESSAGES_TO_STDERR=1 \
    KAVO_RESULTS_FILE="$results" KAVO_RANDOM_SEED=20261223 QT_SCALE_FACTOR="$SCALE"
shot start

# ---- Masses from the die, then Calc ----
# IdRnd: 480 x 480 twips at (2880, 60) in "Datos" at (5520, 840): 32 x 32 pixels at (560, 60).
xdotool mousemove --sync $((X + 576 * SCALE)) $((clientTop + 76 * SCALE))
# The hint EtRnd "Generar masas", 89 x 13 pixels at (477, 68), on its light violet.
until_shown "the die's hint" client_pixel_is 480 70 "#C0C0FF"
shot die-hint
click 576 76
# The mass box IdM(0), 44 x 20 pixels at (422, 149), shows the die's number.
until_shown "a mass from the die" client_text_at 427 159 30
shot masses
click 651 75  # Calc
wait_for_file "$results" || fail "no results after Calc"
grep -qxF "Sistema:" <(tr -d '\r' <"$results") || fail "results: $(cat "$results")"
until_shown "the results (the diskette beside them)" save_button_shown
shot calc

# ---- Motion panel: Vo 0, t 5 s ----
# In "Cálculos del movimiento" at (600, 6240): IdV0 600 x 285 twips at (645, 600), IdT
# 400 x 285 at (2880, 600): 40 x 19 pixels at (83, 456) and 27 x 19 at (232, 456).
click 103 465
xdotool key ctrl+a
xdotool type --delay 50 "0"
click 245 465
xdotool type --delay 50 "5"
xdotool key Return
# IdV: 600 x 285 twips at (2180, 1080) in the panel, 40 x 19 pixels at (185, 488).
until_shown "the velocity after 5 s" client_text_at 191 497 28
shot motion

# ---- Save the problem: the diskette, a name, Enter ----
# BtGrd: 225 x 240 twips at (9600, 6540), 15 x 16 pixels at (640, 436).
click 647 444
list=$(wait_for_window '^Guardar problema$') || fail "the problem list did not open to save"
wait_for_focus "$list" "the problem list" || fail "the problem list did not take the keyboard"
# IdF: 2295 x 300 twips at (120, 1800), 153 x 20 pixels at (8, 120).
click_in "$list" 84 130
xdotool type --delay 50 "clase 1"
until_shown "the typed name" window_text_at "$list" 18 130 30
shot save-list "$list"
xdotool key Return
saved="$work/Prbls/clase 1.txt"
wait_for_file "$saved" || fail "no problem file $saved"
wait_for_file "$editorLog" || fail "the editor was not started on the saved problem"

# ---- Open it again: Archivo > Abrir..., a name, Enter ----
click_menu 30 || fail "Archivo did not open"
until_shown "the Archivo menu" menu_drawn
shot file-menu
xdotool key Down Down Return  # "Guardar problema", "Abrir..."
list=$(wait_for_window '^Abrir\.\.\.$') || fail "Archivo > Abrir... did not open the problem list"
wait_for_focus "$list" "the problem list" || fail "the problem list did not take the keyboard"
click_in "$list" 84 130
xdotool type --delay 50 "clase 1.txt"
until_shown "the typed name" window_text_at "$list" 18 130 30
shot open-list "$list"
xdotool key Return
editor_started_twice() { [[ $(grep -c '^start' "$editorLog") == 2 ]]; }
wait_for "$WAIT_LIMIT" "the editor's second start" editor_started_twice || true

# ---- Export the figure: the camera, a name in "Dirs & Files", Enter ----
click 296 16  # ImFoto: 32 x 32 pixels at (280, 0)
browser=$(wait_for_window '^Dirs & Files$') || fail "Dirs & Files did not appear"
wait_for_focus "$browser" "Dirs & Files" || fail "Dirs & Files did not take the keyboard"
# IdFtx: 2295 x 285 twips at (3240, 2355), 153 x 19 pixels at (216, 157).
click_in "$browser" 292 166
xdotool type --delay 50 "figura 1"
until_shown "the typed name" window_text_at "$browser" 226 166 30
shot dirs-files "$browser"
xdotool key Return
wait_for "$WAIT_LIMIT" "the message naming the kept figure" grep -qF "Gráfico guardado:" "$err" || true

# ---- A tool: added in the tools editor, started from its menu entry ----
click 444 159  # the main window takes the keyboard
key_menu alt+u || fail "Utilidades did not open"
xdotool key Return  # Edición utilidades
editor=$(wait_for_window '^Edición utilidades$') || fail "the tools editor did not open"
wait_for_focus "$editor" "the tools editor" || fail "the tools editor did not take the keyboard"
# "+": 23 x 18 pixels at (155, 23); it puts the focus in the title field. Enter walks the
# fields and ends on "<-" (26 x 17 pixels at (195, 182)); "Ok" is 53 x 20 at (80, 185).
click_in "$editor" 166 32
xdotool type --delay 30 "Marca"
xdotool key Return
xdotool type --delay 20 "$work/marker.sh"
xdotool key Return Return Return
click_in "$editor" 208 190
# The stored tool, chosen again in the list (at (135, 300) twips, (9, 20) pixels), shows its
# fields: "<-" emptied them, and the title box (176 x 20 pixels at (198, 47)) shows it again.
click_in "$editor" 40 28
until_shown "the chosen tool's title" window_text_at "$editor" 208 57 30
shot tools-editor "$editor"
click_in "$editor" 106 195
wait_for_closed '^Edición utilidades$' || fail "the tools editor stayed open"
click 444 159
key_menu alt+u || fail "Utilidades did not open"
xdotool key Down
until_shown "the new tool's entry chosen in Utilidades" menu_last_entry_chosen
shot tools-menu
xdotool key Return
wait_for_file "$marker" || fail "the tool did not run"

# ---- About: Info > Sobre..., then its OK button ----
click_menu 148 || fail "Info did not open"
xdotool key Down Return
about=$(wait_for_window '^Sobre Kavo V1\.0$') || fail "no window titled Sobre Kavo V1.0"
# Drawn: its light cream background in its top left corner.
until_shown "the About window" window_pixel_is "$about" 10 10 "#FDFDEE"
shot about "$about"
# BtOk: 1095 x 375 twips at (2040, 3120), 73 x 25 pixels at (136, 208).
click_in "$about" 172 220
wait_for_closed '^Sobre Kavo' || fail "the About window stayed open"

# ---- Salir: every window closes, the program ends with 0 ----
click_menu 30 || fail "Archivo did not open"
xdotool key Up Return  # the last entry, "Salir", below the separator
kavo_ended() { ! kill -0 "$kavoPid" 2>/dev/null; }
wait_for "$WAIT_LIMIT" "kavo to end after Salir" kavo_ended || true
kill -0 "$kavoPid" 2>/dev/null && fail "kavo still runs after Salir"
status=0
wait "$kavoPid" || status=$?
[[ $status == 0 ]] || fail "kavo ended with $status"
[[ -z $(xdotool search --onlyvisible --name '.' 2>/dev/null) ]] || fail "a window stayed on screen"
echo "kavo ended with 0 after Salir; screenshots in $shots"

# ---- What the run wrote ----
crlf() { sed 's/$/\r/'; }
cp1252() { iconv -f UTF-8 -t CP1252; }
same() {  # same <what> <expected file> <actual file>
    cmp -s "$2" "$3" || { diff <(od -c "$2") <(od -c "$3") | head -20 >&2; fail "$1 differs"; }
}

# The problem file: the statement with the masses the die gave, two empty lines, "R: " and
# the results box as the window showed it, then the motion answers.
mapfile -t massLines < <(iconv -f CP1252 -t UTF-8 "$saved" | tr -d '\r' | grep '^m[123] = ')
masses=()
for k in 0 1 2; do
    [[ ${massLines[$k]:-} =~ ^m$((k + 1))\ =\ ([0-9]+)\ kg ]] || fail "no mass line for m$((k + 1))"
    masses+=("${BASH_REMATCH[1]}")
    ((masses[k] >= 10 && masses[k] <= 50)) || fail "the die gave m$((k + 1)) = ${masses[$k]}"
done
motionLine=$(iconv -f CP1252 -t UTF-8 "$saved" | tr -d '\r' | tail -n 2 | head -n 1)
[[ $motionLine =~ ^V\ =\ (-?[0-9]+\.?[0-9]*)\ m/s,\ DX\ =\ (-?[0-9]+\.?[0-9]*)\ m\.$ ]] ||
    fail "last line of the problem file: $motionLine"
# a = g (m3 sin 45 - m1 sin 45) / (m1 + m2 + m3); V = a t, DX = a t² / 2 at t = 5 s from rest.
awk -v m1="${masses[0]}" -v m2="${masses[1]}" -v m3="${masses[2]}" \
    -v v="${BASH_REMATCH[1]}" -v dx="${BASH_REMATCH[2]}" 'BEGIN {
        a = 9.81 * (m3 - m1) * sin(atan2(1, 1)) / (m1 + m2 + m3)
        ok = (v - 5 * a) ^ 2 < 0.0026 && (dx - 12.5 * a) ^ 2 < 0.0026
        exit ok ? 0 : 1
    }' || fail "motion answers $motionLine do not follow from masses ${masses[*]}"
{
    {
        echo "Las siguientes masas están conectadas por cuerdas de masas despreciables en planos consecutivos:"
        echo "m1 = ${masses[0]} kg, ángulo del plano = 45°"
        echo "m2 = ${masses[1]} kg, ángulo del plano = 0°"
        echo "m3 = ${masses[2]} kg, ángulo del plano = 45° (sentido horario)"
        echo "Calcular la aceleración y tensión(es) (el rozamiento es despreciable)."
        echo "Calcular también la velocidad y el desplazamiento del sistema al cabo de 5 s, si inicialmente estaba en reposo."
        echo
        echo
        echo "R: "
    } | crlf | cp1252
    cp1252 <"$results"
    printf '\r\n'
    echo "$motionLine" | crlf
    printf '\r\n'
} >"$shots/expected-problem.txt"
same "Prbls/clase 1.txt" "$shots/expected-problem.txt" "$saved"
grep -qxF "T1 - ${masses[0]} · g · sin(45) = ${masses[0]} · a" <(tr -d '\r' <"$results") ||
    fail "the results do not hold the masses of the statement"

# The editor: started twice in the work folder, on the saved file, with the option first.
printf 'start in %s\narg: -n\narg: Prbls/clase 1.txt\n' "$(cd "$work" && pwd -P)" >"$shots/one-start.txt"
cat "$shots/one-start.txt" "$shots/one-start.txt" >"$shots/expected-editor.txt"
same "the editor's starts" "$shots/expected-editor.txt" "$editorLog"

# The figure: a 302 x 191 JFIF file, no BMP left beside it.
jpeg="$work/figura 1.jpg"
[[ -s $jpeg ]] || fail "no JPEG at $jpeg"
[[ $(head -c 11 "$jpeg" | od -An -tx1 | tr -d ' \n') == ffd8ffe000104a46494600 ]] ||
    fail "$jpeg does not start as a JFIF file"
[[ $(identify -format "%m %wx%h" "$jpeg") == "JPEG 302x191" ]] || fail "not a 302x191 JPEG"
[[ -z $(find "$work" -iname '*.bmp') ]] || fail "a BMP file was left: $(find "$work" -iname '*.bmp')"

# The tools file: title, file, work folder, no parameters, closing empty line; CR LF.
printf 'Marca\r\nmarker.sh\r\n%s\r\n\r\n\r\n' "$work" >"$shots/expected-tools.rel"
same "Tools.rel" "$shots/expected-tools.rel" "$work/Tools.rel"
[[ $(cat "$marker") == "$(cd "$work" && pwd -P)" ]] || fail "the tool ran in $(cat "$marker")"

# The messages, in the order the run met them, and nothing else.
grep -v '^QStandardPaths: ' "$err" >"$shots/messages.txt" || true
printf '%s\n' "Guardado: Prbls/clase 1.txt" "Gráfico guardado:: $jpeg" >"$shots/expected-messages.txt"
same "the messages" "$shots/expected-messages.txt" "$shots/messages.txt"
echo "problem file, editor starts, JPEG, Tools.rel, tool marker and messages as expected"
