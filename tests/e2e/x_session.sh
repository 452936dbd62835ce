# shellcheck shell=bash
# Shared by the end-to-end scripts: an X server of their own, kavo started in it and its main
# window found on screen, clicks at the places the window's design gives its controls, and
# waits for what the program shows. Source it; it sets a trap that ends every process listed
# in `pids`, removes the test's private folders and, when the script fails, prints the X
# server's log and kavo's standard error.
# SCALE (default 1) is the Qt scale factor the script runs kavo with: the design's pixel
# places below are multiplied by it. SCREEN (default 1280x1024x24) is the Xvfb screen.
# Nothing waits a fixed time: every step waits for what it needs to see, up to WAIT_LIMIT
# seconds, and fails naming what did not come. A wait ends as soon as its condition holds,
# so the generous default (90 s, room for kavo under ASan on a loaded two-core machine)
# costs nothing when all goes well.

# Window titles hold non-ASCII letters ("Edición utilidades"): xdotool matches them only in a
# UTF-8 locale, which a minimal system does not set.
export LC_ALL=C.UTF-8

SCALE=${SCALE:-1}
SCREEN=${SCREEN:-1280x1024x24}
WAIT_LIMIT=${WAIT_LIMIT:-90}
export WAIT_LIMIT  # kavo_accessibility.py waits as long

# Folders of this run alone: tests run side by side, and each kavo, at-spi daemon and
# settings file must see only its own. Removed whole at the end.
session=$(mktemp -d "${TMPDIR:-/tmp}/kavo-e2e.XXXXXX")
export HOME="$session/home" XDG_RUNTIME_DIR="$session/runtime" XDG_CONFIG_HOME="$session/config"
export XDG_CACHE_HOME="$session/cache" XDG_DATA_HOME="$session/data" XDG_STATE_HOME="$session/state"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" \
    "$XDG_STATE_HOME"
# No desktop's session bus and no X cookie of the user's: only what the test itself starts.
unset DBUS_SESSION_BUS_ADDRESS XAUTHORITY

pids=()
xvfbPid=""
xLog=""
kavoErr=""  # the file that takes kavo's standard error; printed when the script fails

# report_failure: what the X server and kavo said, for a failed run.
report_failure() {
    echo "--- the X server on ${DISPLAY:-(none)}: $(x_state)" >&2
    if [[ -n $xLog && -f $xLog ]]; then
        echo "--- log of the X server ($xLog):" >&2
        # Xvfb logs one pair of lines for every display number it found taken.
        grep -v '^_XSERVTrans' "$xLog" >&2 || true
    fi
    if [[ -n $kavoErr && -f $kavoErr ]]; then
        echo "--- standard error of kavo ($kavoErr):" >&2
        cat "$kavoErr" >&2
    fi
}

cleanup() {
    local status=$? pid
    ((status == 0)) || report_failure
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$session"
    exit "$status"
}
trap cleanup EXIT

# wait_for <seconds> <what> <command> [arguments]: runs the command every 50 ms until it
# succeeds (its output is dropped); when <seconds> pass first, says what it waited for on
# stderr and fails.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local limit=$((${EPOCHREALTIME/[.,]/} + seconds * 1000000))
    until "$@" >/dev/null 2>&1; do
        if ((${EPOCHREALTIME/[.,]/} >= limit)); then
            echo "timed out after ${seconds} s waiting for $what" >&2
            return 1
        fi
        sleep 0.05
    done
}

# ---- The X server ----

# x_listens <pid> <display number>: the process holds the listening socket of that display
# (the abstract one, @/tmp/.X11-unix/X<n>, that clients try first, or the file socket).
x_listens() {
    local fd inodes=" "
    for fd in /proc/"$1"/fd/*; do
        fd=$(readlink "$fd" 2>/dev/null) || continue
        [[ $fd == socket:\[*\] ]] && inodes+="${fd//[!0-9]/} "
    done
    # /proc/net/unix: Num RefCount Protocol Flags Type St Inode Path; St 01 is listening.
    awk -v inodes="$inodes" -v a="@/tmp/.X11-unix/X$2" -v f="/tmp/.X11-unix/X$2" '
        $6 == "01" && ($8 == a || $8 == f) && index(inodes, " " $7 " ") { found = 1 }
        END { exit !found }' /proc/net/unix
}

# x_is_ours: the X server answering on DISPLAY is the one this script started: it runs, and
# the root window holds the mark put there at its start. The server never resets (-noreset),
# so the mark stays as long as the server.
x_is_ours() {
    [[ -n $xvfbPid ]] && kill -0 "$xvfbPid" 2>/dev/null &&
        [[ $(xprop -root -notype _KAVO_E2E_SERVER 2>/dev/null) == *"\"$xMark\"" ]]
}

# x_state: one line on the X server, for failure reports.
x_state() {
    if [[ -z $xvfbPid ]]; then
        echo "not started"
    elif ! kill -0 "$xvfbPid" 2>/dev/null; then
        echo "Xvfb (pid $xvfbPid) has ended"
    elif x_is_ours; then
        echo "Xvfb (pid $xvfbPid) runs and answers"
    else
        echo "Xvfb (pid $xvfbPid) runs, but the server answering there is not it"
    fi
}

# start_x <log file>: Xvfb on a display it picks itself (-displayfd); exports DISPLAY once
# the server answering there is known to be this one.
start_x() {
    local log=$1 fifo number
    xLog=$log
    fifo="$session/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    # -noreset: by default the server resets whenever its last client leaves, and drops the
    # connections being set up at that moment; every xdotool poll before kavo's window is
    # such a last client, so kavo could find the server gone at its start.
    Xvfb -displayfd 3 -noreset -screen 0 "$SCREEN" -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
    xvfbPid=$!
    pids+=("$xvfbPid")
    if ! read -r -t "$WAIT_LIMIT" number <"$fifo" || [[ ! $number =~ ^[0-9]+$ ]]; then
        echo "Xvfb did not start: it named no display within $WAIT_LIMIT s" >&2
        exit 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$number"
    # Other X servers start and stop beside the tests (on this machine, or in a chroot that
    # shares its abstract sockets): only ours may hold the display's socket.
    x_listens "$xvfbPid" "$number" || {
        echo "Xvfb (pid $xvfbPid) named $DISPLAY but does not hold its socket" >&2
        exit 1
    }
    wait_for "$WAIT_LIMIT" "the X server on $DISPLAY to answer" xdotool getmouselocation ||
        exit 1
    xMark="pid $xvfbPid $(date +%s%N)"
    xprop -root -f _KAVO_E2E_SERVER 8s -set _KAVO_E2E_SERVER "$xMark"
    x_is_ours || { echo "the server on $DISPLAY is not the Xvfb started here" >&2; exit 1; }
}

# ensure_x: the X server answering on DISPLAY is ours; if it is not (it has ended, or another
# one answers there), says so with the server's log and starts a new one, whose log goes
# beside the first one's.
ensure_x() {
    x_is_ours && return 0
    echo "the X server on $DISPLAY: $(x_state); starting a new one" >&2
    if [[ -f $xLog ]]; then
        echo "--- log of the X server ($xLog):" >&2
        grep -v '^_XSERVTrans' "$xLog" >&2 || true
    fi
    kill "$xvfbPid" 2>/dev/null || true
    wait "$xvfbPid" 2>/dev/null || true
    start_x "${xLog%.log}-again.log"
}

# x_start_failure <stderr file>: kavo's end before its first window came from the X side:
# the server has gone, or kavo could not reach it.
x_start_failure() {
    ! x_is_ours ||
        grep -qE 'could not connect to display|X11 connection broke|platform plugin "xcb"' "$1"
}

# ---- Starting kavo ----

# kavo_shown_or_gone: kavo's main window is visible, or there is nothing left to wait for:
# kavo or the X server has ended.
kavo_shown_or_gone() {
    visible_window '^Kavo' || ! kill -0 "$kavoPid" 2>/dev/null || ! kill -0 "$xvfbPid" 2>/dev/null
}

# start_kavo <screenshot> <folder> <stdout file> <stderr file> [VAR=value...]: starts $kavo
# (the executable, set by the script) in the background in the folder, with the variables and
# QT_QPA_PLATFORM=xcb, and finds its main window (find_main_window); sets kavoPid. The same
# file may take both outputs. When kavo ends before its window because it could not reach the
# X server, or the server ends, it says so with kavo's standard error and the server's log
# and starts kavo once more (on a new X server if the old one is gone); a second such
# failure fails the script. A kavo that runs but shows no window fails it at once.
start_kavo() {
    local shot=$1 folder=$2 out=$3 err=$4 attempt status
    shift 4
    kavoErr=$err
    for attempt in 1 2; do
        ensure_x
        if [[ $out == "$err" ]]; then
            (cd "$folder" && exec env "$@" QT_QPA_PLATFORM=xcb "${kavo:?}") >"$out" 2>&1 &
        else
            (cd "$folder" && exec env "$@" QT_QPA_PLATFORM=xcb "${kavo:?}") >"$out" 2>"$err" &
        fi
        kavoPid=$!
        pids+=("$kavoPid")
        if ! wait_for "$WAIT_LIMIT" "kavo's main window" kavo_shown_or_gone; then
            echo "kavo's main window did not appear; kavo still runs" >&2
            exit 1
        fi
        if visible_window '^Kavo' >/dev/null && kill -0 "$kavoPid" 2>/dev/null; then
            find_main_window "$shot"
            return 0
        fi
        status=0
        kill "$kavoPid" 2>/dev/null || true
        wait "$kavoPid" || status=$?
        if ! x_start_failure "$err"; then
            echo "kavo ended with status $status before its main window appeared" >&2
            exit 1
        fi
        echo "start $attempt of kavo failed on the X side (kavo's status $status):" >&2
        report_failure
        if ((attempt == 1)); then
            mv "$err" "$err.first"
            echo "starting kavo once more" >&2
        fi
    done
    echo "kavo failed to start twice" >&2
    exit 1
}

# ---- What is on screen ----

# colours_at <x> <y> [width height]: the distinct colours (#RRGGBB) of a rectangle of the
# screen, one a line.
colours_at() {
    import -window root -crop "${3:-1}x${4:-1}+$1+$2" +repage -depth 8 txt:- |
        grep -o '#[0-9A-F]\{6\}' | sort -u
}

# window_at <window>: sets wx, wy, ww and wh to the window's place and size on screen.
window_at() {
    eval "$(xdotool getwindowgeometry --shell "$1" |
        sed 's/^X=/wx=/;s/^Y=/wy=/;s/^WIDTH=/ww=/;s/^HEIGHT=/wh=/' | grep '^w[xywh]=')"
}

# The conditions below take the design's pixel places (multiplied by SCALE here): in the
# main window's client area, or in another window of the program.

# client_pixel_is <x> <y> <#RRGGBB> / client_pixel_is_not <x> <y> <#RRGGBB>
client_pixel_is() {
    [[ $(colours_at $((X + $1 * SCALE)) $((clientTop + $2 * SCALE))) == "$3" ]]
}
client_pixel_is_not() {
    local colour
    colour=$(colours_at $((X + $1 * SCALE)) $((clientTop + $2 * SCALE))) || return 1
    [[ -n $colour && $colour != "$3" ]]
}

# window_pixel_is <window> <x> <y> <#RRGGBB>
window_pixel_is() {
    local wx wy ww wh
    window_at "$1" || return 1
    [[ $(colours_at $((wx + $2 * SCALE)) $((wy + $3 * SCALE))) == "$4" ]]
}

# client_text_at <x> <y> <width> / window_text_at <window> <x> <y> <width>: a row across a
# text box, from x for width pixels, crosses some text: it holds more than one colour.
# Start the row a few pixels into the box, past where an empty box shows its caret.
client_text_at() {
    (($(colours_at $((X + $1 * SCALE)) $((clientTop + $2 * SCALE)) $(($3 * SCALE)) 1 |
        wc -l) > 1))
}
window_text_at() {
    local wx wy ww wh
    window_at "$1" || return 1
    (($(colours_at $((wx + $2 * SCALE)) $((wy + $3 * SCALE)) $(($4 * SCALE)) 1 | wc -l) > 1))
}

# visible_window <title regex>: prints the id of the visible window so named.
visible_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .
}

# no_visible_window <title regex>: no visible window is so named.
no_visible_window() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# has_focus <window>: the keyboard goes to the window.
has_focus() {
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}

# open_menu: prints the id of the menu that is open (a menu is the program's one visible
# window that the window manager would not place, an override-redirect window).
open_menu() {
    local w
    for w in $(xdotool search --onlyvisible --class '^kavo$' 2>/dev/null); do
        if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

# menu_drawn: the open menu shows its grey frame halfway down its left edge (no entry
# chosen yet).
menu_drawn() {
    local menu wx wy ww wh
    menu=$(open_menu) || return 1
    window_at "$menu" || return 1
    [[ $(colours_at "$wx" $((wy + wh / 2))) == "#959595" ]]
}

# menu_last_entry_chosen: the open menu's last entry shows the highlight colour.
menu_last_entry_chosen() {
    local menu wx wy ww wh
    menu=$(open_menu) || return 1
    window_at "$menu" || return 1
    [[ $(colours_at $((wx + 5 * SCALE)) $((wy + wh - 5 * SCALE))) == "#308CC6" ]]
}

# ---- Waits that the scripts share ----

# wait_for_window <title regex> [seconds]: prints the id of the visible window so named.
wait_for_window() {
    wait_for "${2:-$WAIT_LIMIT}" "a window titled /$1/" visible_window "$1" || return 1
    visible_window "$1"
}

# wait_for_focus <window> <what>: waits until the keyboard goes to the window (a new window
# takes it once the program has made it active), so typing reaches it.
wait_for_focus() {
    wait_for "$WAIT_LIMIT" "the keyboard to go to $2" has_focus "$1"
}

# wait_for_closed <title regex> [seconds]: waits until no visible window is so named.
wait_for_closed() {
    wait_for "${2:-$WAIT_LIMIT}" "the window titled /$1/ to close" no_visible_window "$1"
}

# wait_for_file <path> [seconds]: waits until the file exists and holds something.
wait_for_file() {
    wait_for "${2:-$WAIT_LIMIT}" "$1 to hold something" test -s "$1"
}

# wait_for_menu: waits until a menu is open, so keys choose in it.
wait_for_menu() {
    wait_for "$WAIT_LIMIT" "a menu to open" open_menu
}

# save_button_shown: "Calc" shows the diskette BtGrd (15 x 16 pixels at (640, 436)) with
# the results; before that its place shows the grey of the results frame.
save_button_shown() {
    client_pixel_is_not 647 444 "#C0C0C0"
}

# ---- kavo's main window ----

# client_top_found <screenshot>: kavo's main window is drawn (its top row, the menu bar, is
# no longer the black of the empty screen) and the figure box's black top border shows in
# the column 250 pixels from the left within 90 pixels of the window's top; sets clientTop.
# The screenshot is kept.
client_top_found() {
    local column=$((X + 250 * SCALE)) colours dy
    import -window root "$1" || return 1
    mapfile -t colours < <(convert "$1" -crop "1x$((90 * SCALE + 1))+$column+$Y" +repage \
        -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    [[ -n ${colours[0]:-} && ${colours[0]} != "#000000" ]] || return 1
    for dy in "${!colours[@]}"; do
        if [[ ${colours[$dy]} == "#000000" ]]; then
            clientTop=$((Y + dy - 32 * SCALE))
            return 0
        fi
    done
    return 1
}

# find_main_window <screenshot>: waits for kavo's main window and sets X, Y, WIDTH, HEIGHT
# and clientTop. The client area starts below the menu bar: it is found by the black top
# border of the figure box, which the design puts 32 pixels below the client's top. MENU_Y
# is the middle of the menu bar, between the window's top and the client's.
find_main_window() {
    local shot=$1
    window=$(wait_for_window '^Kavo') || {
        echo "kavo's main window did not appear" >&2
        exit 1
    }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    clientTop=""
    wait_for "$WAIT_LIMIT" "kavo's main window to be drawn" client_top_found "$shot" ||
        { echo "figure box border not found" >&2; exit 1; }
    MENU_Y=$(((Y + clientTop) / 2))
    echo "window $window at $X,$Y ${WIDTH}x$HEIGHT, client top $clientTop"
}

# ---- Clicks ----
# The X server hands the program clicks and keys in the order they were made, so a click
# needs no pause before the next click or key in the same window. What a click makes
# appear (a window, a menu, a button) is waited for by the caller.

# click_at <screen x> <screen y>: moves the pointer there and clicks. A pointer already
# there is not moved: xdotool's --sync would wait in vain for it to move.
click_at() {
    if [[ $(xdotool getmouselocation) != "x:$1 y:$2 "* ]]; then
        xdotool mousemove --sync "$1" "$2"
    fi
    xdotool click 1
}

# click <client x> <client y>: a click in the main window's client area.
click() {
    click_at $((X + $1 * SCALE)) $((clientTop + $2 * SCALE))
}

# click_menu <x>: a click on the main window's menu bar, x pixels from its left; waits for
# the menu to open.
click_menu() {
    click_at $((X + $1 * SCALE)) "$MENU_Y"
    wait_for_menu
}

# key_menu <keys>: keys that open a menu from the main window (alt+u), then waits for it.
key_menu() {
    xdotool key "$@"
    wait_for_menu
}

# click_in <window> <x> <y>: a click in another window of the program (no menu bar).
click_in() {
    local wx wy ww wh
    window_at "$1"
    click_at $((wx + $2 * SCALE)) $((wy + $3 * SCALE))
}

# shoot_window <window> <png>: a screenshot cropped to one window.
shoot_window() {
    local wx wy ww wh
    window_at "$1"
    import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$2"
}

# type_masses_and_calc <m1> <m2> <m3>: the mass boxes IdM(0..2) and "Calc" at their places.
# The "Datos" frame sits at (368, 56), the plane frames inside it at (16, 32), (16, 144),
# (16, 224), the boxes 44 x 20 at (38, 61), (38, 33), (38, 59) inside those; "Calc" is
# 34 x 18 at (266, 10) in the "Datos" frame.
type_masses_and_calc() {
    local masses=("$@") rows=(159 243 349)
    for i in 0 1 2; do
        click 444 "${rows[$i]}"
        xdotool type --delay 50 "${masses[$i]}"
    done
    click 651 75
}
