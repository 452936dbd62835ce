# shellcheck shell=bash
# Shared by the end-to-end scripts: an X server of their own, kavo's main window found on
# screen, and clicks at the places the window's design gives its controls.
# Source it; it sets a trap that ends every process listed in `pids`.
# SCALE (default 1) is the Qt scale factor the script runs kavo with: the design's pixel
# places below are multiplied by it. SCREEN (default 1280x1024x24) is the Xvfb screen.

SCALE=${SCALE:-1}
SCREEN=${SCREEN:-1280x1024x24}

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# start_x <log file>: Xvfb on a display it picks itself; exports DISPLAY.
start_x() {
    local log=$1 fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp 3>"$fifo" >"$log" 2>&1 &
    pids+=($!)
    local number
    read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; exit 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        xdotool getmouselocation >/dev/null 2>&1 && break
        sleep 0.1
    done
}

# find_main_window <screenshot>: waits for kavo's main window and sets X, Y, WIDTH, HEIGHT
# and clientTop. The client area starts below the menu bar: it is found by the black top
# border of the figure box, which the design puts 32 pixels below the client's top. MENU_Y
# is the middle of the menu bar, between the window's top and the client's.
find_main_window() {
    local shot=$1
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kavo' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 0.5
    local column=$((X + 250 * SCALE)) colour
    clientTop=""
    import -window root "$shot"
    for dy in $(seq 0 $((90 * SCALE))); do
        colour=$(convert "$shot" -format "%[fx:int(255*p{$column,$((Y + dy))}.r)],%[fx:int(255*p{$column,$((Y + dy))}.g)],%[fx:int(255*p{$column,$((Y + dy))}.b)]" info:)
        if [[ $colour == "0,0,0" ]]; then
            clientTop=$((Y + dy - 32 * SCALE))
            break
        fi
    done
    [[ -n $clientTop ]] || { echo "figure box border not found" >&2; exit 1; }
    MENU_Y=$(((Y + clientTop) / 2))
    echo "window $window at $X,$Y ${WIDTH}x$HEIGHT, client top $clientTop"
}

# click <client x> <client y>: a click in the main window's client area.
click() {
    xdotool mousemove --sync $((X + $1 * SCALE)) $((clientTop + $2 * SCALE)) click 1
    sleep 0.2
}

# click_menu <x>: a click on the main window's menu bar, x pixels from its left.
click_menu() {
    xdotool mousemove --sync $((X + $1 * SCALE)) "$MENU_Y" click 1
    sleep 0.3
}

# click_in <window> <x> <y>: a click in another window of the program (no menu bar).
click_in() {
    local wx wy
    eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^X=/wx=/;s/^Y=/wy=/' | grep '^w[xy]=')"
    xdotool mousemove --sync $((wx + $2 * SCALE)) $((wy + $3 * SCALE)) click 1
    sleep 0.2
}

# wait_for_window <title regex> [seconds]: prints the id of the visible window so named.
wait_for_window() {
    timeout "${2:-10}" xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# shoot_window <window> <png>: a screenshot cropped to one window.
shoot_window() {
    local wx wy ww wh
    eval "$(xdotool getwindowgeometry --shell "$1" |
        sed 's/^X=/wx=/;s/^Y=/wy=/;s/^WIDTH=/ww=/;s/^HEIGHT=/wh=/' | grep '^w[xywh]=')"
    import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$2"
}

# wait_for_file <path> [tenths of a second]
wait_for_file() {
    for _ in $(seq "${2:-50}"); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}

# type_masses_and_calc <m1> <m2> <m3>: the mass boxes IdM(0..2) and "Calc" at their places.
# The "Datos" frame sits at (368, 56), the plane frames inside it at (16, 32), (16, 144),
# (16, 224), the boxes 44 x 20 at (38, 61), (38, 33), (38, 59) inside those; "Calc" is
# 34 x 18 at (266, 10) in the "Datos" frame.
type_masses_and_calc() {
    local masses=("$@") centres=("444 159" "444 243" "444 349")
    for i in 0 1 2; do
        click ${centres[$i]}
        xdotool type --delay 50 "${masses[$i]}"
    done
    click 651 75
}
