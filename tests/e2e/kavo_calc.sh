#!/usr/bin/env bash
# End to end in a real X server: start kavo, type three masses into the mass boxes and click
# "Calc" with the pointer at the places the window's design gives them, then check the
# results the window shows (through the KAVO_RESULTS_FILE automation hook) and keep a
# screenshot.
# Usage: kavo_calc.sh <kavo executable> <output folder>
set -euo pipefail
source "$(dirname "$0")/x_session.sh"

kavo=$(readlink -f "$1")
out=$2
mkdir -p "$out"
results="$out/results.txt"
shot="$out/kavo-calc.png"
rm -f "$results" "$shot"

start_x "$out/xvfb.log"
start_kavo "$out/start.png" . "$out/kavo.log" "$out/kavo.log" \
    KAVO_RESULTS_FILE="$results" KAVO_MESSAGES_TO_STDERR=1

type_masses_and_calc 10 20 30
wait_for_file "$results" || true
# The screenshot once the results are drawn: the diskette shows with them.
if [[ -s $results ]]; then
    wait_for "$WAIT_LIMIT" "the results drawn (the diskette beside them)" save_button_shown ||
        exit 1
fi
import -window root "$shot"

expected_lines=(
    "Sistema:"
    "T1 - 10 · g · sin(45) = 10 · a"
    "T2 - T1 = 20 · a"
    "30 · g · sin(45) - T2 = 30 · a"
    "a = 138.7 / 60 = 2.312 m/s²"
)
[[ -s $results ]] || { echo "no results after Calc" >&2; exit 1; }
for line in "${expected_lines[@]}"; do
    if ! tr -d '\r' <"$results" | grep -qxF -- "$line"; then
        echo "missing line: $line" >&2
        cat "$results" >&2
        exit 1
    fi
done
echo "results as expected; screenshot in $shot"
