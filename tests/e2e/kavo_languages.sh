#!/usr/bin/env bash
# End to end in a real X server, once for each interface language: kavo starts with a settings
# file of its own (XDG_CONFIG_HOME in the output folder; none for Spanish, as a new user has)
# and every window is shot in that language: the main window, the die's hint, the message of
# refused data, the solved problem with its motion, the problem list saving and opening, the message after
# saving, the menus, the worksheet dialog, "Dirs & Files" and the message after the export,
# the tools editor, the Info menu with its Idioma submenu, and About. The saved problem's statement is checked to be
# in the language. Last, Info > Idioma switches to the next language: the window follows at
# once and the settings file keeps the choice.
# Screenshots go to <output folder>/languages[-<scale>x]/<es|ca|en>/.
# Usage: kavo_languages.sh <kavo executable> <output folder> [scale factor, default 1]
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
root="$out/languages$suffix"
rm -rf "$root"
mkdir -p "$root"

# What each language shows where the script looks for it: window titles (as xdotool regexes),
# the tools menu's mnemonic, the saved statement's first line, and where Info > Idioma goes
# next (its entries: Español, Català, English).
declare -A mainTitle=([es]='^Kavo: Dinámica' [ca]='^Kavo: Dinàmica' [en]='^Kavo: Dynamics')
declare -A refusedTitle=([es]='^Fallos en los datos$' [ca]='^Errors en les dades$' [en]='^Errors in the data$')
declare -A saveTitle=([es]='^Guardar problema$' [ca]='^Guardar problema$' [en]='^Save problem$')
declare -A savedTitle=([es]='^Guardado$' [ca]='^Guardat$' [en]='^Saved$')
declare -A openTitle=([es]='^Abrir\.\.\.$' [ca]='^Obrir\.\.\.$' [en]='^Open file$')
declare -A sheetTitle=([es]='^Hoja de problemas$' [ca]='^Full de problemes$' [en]='^Worksheet$')
declare -A browserTitle=([es]='^Dirs & Files$' [ca]='^Carpetes i fitxers$' [en]='^Dirs & Files$')
declare -A imageTitle=([es]='^Gráfico guardado:$' [ca]='^Figura desada:$' [en]='^Figure saved:$')
declare -A toolsTitle=([es]='^Edición utilidades$' [ca]='^Edició eines$' [en]='^Tools edition$')
declare -A aboutTitle=([es]='^Sobre Kavo V1\.0$' [ca]='^Quant a Kavo V1\.0$' [en]='^About Kavo V1\.0$')
declare -A toolsKey=([es]=alt+u [ca]=alt+e [en]=alt+t)
declare -A statement=(
    [es]='Las siguientes masas están conectadas por cuerdas de masas despreciables en planos consecutivos:'
    [ca]='Les masses següents estan connectades per cordes de massa negligible en plans consecutius:'
    [en]='The following masses are connected by light strings and rest on consecutive planes:')
declare -A next=([es]=en [ca]=es [en]=ca)
declare -A entry=([es]=0 [ca]=1 [en]=2)  # place in the Idioma submenu

start_x "$root/xvfb.log"
here=$(dirname "$(readlink -f "$0")")
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"

fail() {
    echo "$lang: $1" >&2
    import -window root "$shots/failure.png" || true
    exit 1
}

# until_shown <what> <condition> [arguments]: waits for a condition of x_session.sh, or fails.
until_shown() {
    wait_for "$WAIT_LIMIT" "$@" || fail "not shown: $1"
}

step=0
# shot <name> [window]: the next numbered screenshot, of one window or of the main window.
shot() {
    step=$((step + 1))
    shoot_window "${2:-$window}" "$shots/$(printf '%02d' "$step")-$1.png"
}

# message <title regex> <name>: a message box so titled has come; it is shot and closed
# with Enter.
message() {
    local box
    box=$(wait_for_window "$1") || fail "no message titled /$1/"
    wait_for_focus "$box" "the message /$1/" || fail "the message did not take the keyboard"
    shot "$2" "$box"
    xdotool key Return
    wait_for_closed "$1" || fail "the message /$1/ stayed open"
}

# open_menus: the ids of the open menus (override-redirect windows of kavo), one a line.
open_menus() {
    local w
    for w in $(xdotool search --onlyvisible --class '^kavo$' 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            echo "$w"
        fi
    done
}
menus_open() { (($(open_menus | wc -l) == $1)); }

# entry_chosen <menu>: the menu's first entry, opened from the keyboard, shows the highlight.
entry_chosen() {
    local wx wy ww wh
    window_at "$1" || return 1
    [[ $(colours_at $((wx + 5 * SCALE)) $((wy + 5 * SCALE))) == "#308CC6" ]]
}
# first_entry_chosen: so in the one open menu.
first_entry_chosen() {
    local menu
    menu=$(open_menu) || return 1
    entry_chosen "$menu"
}
# submenu_drawn: two menus are open and the right one (the submenu) shows its first entry
# chosen.
submenu_drawn() {
    local menus rightmost="" right=-1 w wx wy ww wh
    mapfile -t menus < <(open_menus)
    ((${#menus[@]} == 2)) || return 1
    for w in "${menus[@]}"; do
        window_at "$w" || return 1
        if ((wx > right)); then
            right=$wx
            rightmost=$w
        fi
    done
    entry_chosen "$rightmost"
}

# open_info_menu: Info opened from the keyboard (its caption has no mnemonic): the tools menu
# by its mnemonic, then Right; Info's first entry is chosen.
open_info_menu() {
    local tools
    click 444 159  # the main window takes the keyboard
    key_menu "${toolsKey[$lang]}" || return 1
    wait_for "$WAIT_LIMIT" "the tools menu" first_entry_chosen || return 1
    tools=$(open_menu)
    xdotool key Right
    wait_for "$WAIT_LIMIT" "the Info menu" other_menu_chosen "$tools"
}
other_menu_chosen() {
    local menu
    menu=$(open_menu) || return 1
    [[ $menu != "$1" ]] && entry_chosen "$menu"
}

for lang in es ca en; do
    shots="$root/$lang"
    work="$root/$lang run"  # a blank in every path kavo builds
    config="$shots/config"
    mkdir -p "$shots" "$work" "$config"
    if [[ $lang != es ]]; then
        mkdir -p "$config/Kavo"
        printf '[Interface]\nLanguage=%s\n' "$lang" >"$config/Kavo/kavo.conf"
    fi
    editorLog="$shots/editor-starts.txt"
    cat >"$work/fake editor.sh" <<SCRIPT
#!/bin/sh
echo "\$@" >>"$editorLog"
SCRIPT
    chmod +x "$work/fake editor.sh"
    step=0

    start_kavo "$shots/screen-start.png" "$work" "$shots/kavo.out" "$shots/kavo.err" \
        XDG_CONFIG_HOME="$config" KAVO_EDITOR="\"$work/fake editor.sh\"" \
        KAVO_RANDOM_SEED=20261223 QT_SCALE_FACTOR="$SCALE"
    [[ $(xdotool getwindowname "$window") =~ ${mainTitle[$lang]} ]] ||
        fail "the main window is titled $(xdotool getwindowname "$window")"
    shot start

    # The die's hint: EtRnd, 89 x 13 pixels at (477, 68), on its light violet (the blank
    # before the caption's first letter).
    xdotool mousemove --sync $((X + 576 * SCALE)) $((clientTop + 76 * SCALE))
    until_shown "the die's hint" client_pixel_is 478 70 "#C0C0FF"
    shot die-hint

    # Calc before any mass: the message that the data are refused.
    click 651 75
    message "${refusedTitle[$lang]}" refused-message

    # Masses from the die, Calc, then Vo 0 and t 5 s in the motion panel.
    click 576 76
    until_shown "a mass from the die" client_text_at 427 159 30
    click 651 75
    until_shown "the results (the diskette beside them)" save_button_shown
    click 103 465
    xdotool key ctrl+a
    xdotool type --delay 50 "0"
    click 245 465
    xdotool type --delay 50 "5"
    xdotool key Return
    until_shown "the velocity after 5 s" client_text_at 191 497 28
    shot motion

    # Saved through the diskette: the problem list, the message naming the file.
    click 647 444
    list=$(wait_for_window "${saveTitle[$lang]}") || fail "the problem list did not open to save"
    wait_for_focus "$list" "the problem list" || fail "the problem list did not take the keyboard"
    click_in "$list" 84 130
    xdotool type --delay 50 "clase 1"
    until_shown "the typed name" window_text_at "$list" 18 130 30
    shot save-list "$list"
    xdotool key Return
    message "${savedTitle[$lang]}" saved-message
    saved="$work/Prbls/clase 1.txt"
    wait_for_file "$saved" || fail "no problem file $saved"
    first=$(iconv -f CP1252 -t UTF-8 "$saved" | head -n 1 | tr -d '\r')
    [[ $first == "${statement[$lang]}" ]] || fail "the saved statement starts: $first"

    # The first menu, then the problem list opening the file.
    click_menu 15 || fail "the first menu did not open"
    until_shown "the first menu" menu_drawn
    shot file-menu
    xdotool key Down Down Return
    list=$(wait_for_window "${openTitle[$lang]}") || fail "the problem list did not open to open"
    wait_for_focus "$list" "the problem list" || fail "the problem list did not take the keyboard"
    click_in "$list" 84 130
    xdotool type --delay 50 "clase 1.txt"
    until_shown "the typed name" window_text_at "$list" 18 130 30
    shot open-list "$list"
    xdotool key Return
    wait_for_closed "${openTitle[$lang]}" || fail "the problem list stayed open"

    # The worksheet dialog, the first menu's third entry, closed with Escape.
    click_menu 15 || fail "the first menu did not open"
    until_shown "the first menu" menu_drawn
    xdotool key Down Down Down Return
    sheet=$(wait_for_window "${sheetTitle[$lang]}") || fail "the worksheet dialog did not open"
    wait_for_focus "$sheet" "the worksheet dialog" || fail "the worksheet dialog did not take the keyboard"
    shot worksheet "$sheet"
    xdotool key Escape
    wait_for_closed "${sheetTitle[$lang]}" || fail "the worksheet dialog stayed open"

    # The export: "Dirs & Files", a name, then the message naming the JPEG.
    click 296 16
    browser=$(wait_for_window "${browserTitle[$lang]}") || fail "Dirs & Files did not appear"
    wait_for_focus "$browser" "Dirs & Files" || fail "Dirs & Files did not take the keyboard"
    click_in "$browser" 292 166
    xdotool type --delay 50 "figura 1"
    until_shown "the typed name" window_text_at "$browser" 226 166 30
    shot dirs-files "$browser"
    xdotool key Return
    message "${imageTitle[$lang]}" image-message

    # The tools editor from the tools menu, closed with its Esc button (53 x 20 at (20, 185)).
    click 444 159
    key_menu "${toolsKey[$lang]}" || fail "the tools menu did not open"
    until_shown "the tools menu" first_entry_chosen
    shot tools-menu
    xdotool key Return
    editor=$(wait_for_window "${toolsTitle[$lang]}") || fail "the tools editor did not open"
    wait_for_focus "$editor" "the tools editor" || fail "the tools editor did not take the keyboard"
    shot tools-editor "$editor"
    click_in "$editor" 46 195
    wait_for_closed "${toolsTitle[$lang]}" || fail "the tools editor stayed open"

    # Info and its Idioma submenu.
    open_info_menu || fail "Info did not open"
    xdotool key Down Right
    until_shown "the Idioma submenu" submenu_drawn
    shot language-menu
    xdotool key Escape Escape Escape
    wait_for "$WAIT_LIMIT" "the menus to close" menus_open 0 || fail "the menus stayed open"

    # About, from Info's first entry, closed with its OK button (73 x 25 at (136, 208)).
    open_info_menu || fail "Info did not open"
    xdotool key Return
    about=$(wait_for_window "${aboutTitle[$lang]}") || fail "no About window"
    until_shown "the About window" window_pixel_is "$about" 10 10 "#FDFDEE"
    shot about "$about"
    click_in "$about" 172 220
    wait_for_closed "${aboutTitle[$lang]}" || fail "the About window stayed open"

    # Info > Idioma > the next language: the window follows at once, the choice is kept.
    to=${next[$lang]}
    open_info_menu || fail "Info did not open"
    xdotool key Down Right
    until_shown "the Idioma submenu" submenu_drawn
    xdotool key Home
    for ((k = 0; k < ${entry[$to]}; k++)); do
        xdotool key Down
    done
    xdotool key Return
    until_shown "the main window titled in $to" visible_window "${mainTitle[$to]}"
    wait_for "$WAIT_LIMIT" "the settings file to say $to" \
        grep -qx "Language=$to" "$config/Kavo/kavo.conf" || fail "kavo.conf: $(cat "$config/Kavo/kavo.conf")"
    shot "switched-to-$to"

    # The last entry of the first menu ends kavo.
    click_menu 15 || fail "the first menu did not open"
    xdotool key Up Return
    kavo_ended() { ! kill -0 "$kavoPid" 2>/dev/null; }
    wait_for "$WAIT_LIMIT" "kavo to end" kavo_ended || fail "kavo still runs after the last entry"
    status=0
    wait "$kavoPid" || status=$?
    [[ $status == 0 ]] || fail "kavo ended with $status"
    echo "$lang: every window shot in $shots"
done
