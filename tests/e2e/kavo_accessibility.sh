#!/usr/bin/env bash
# kavo through the real accessibility bus: an X server of its own (Xvfb) and a D-Bus session of
# its own (dbus-run-session), in which the at-spi bus and registry start on demand and end with
# the session. kavo_accessibility.py walks the tree and drives kavo by keys alone; its log and
# kavo's standard error stay in the output folder.
# Usage: kavo_accessibility.sh <kavo executable> <output folder>
set -euo pipefail
source "$(dirname "$0")/x_session.sh"

kavo=$(readlink -f "$1")
mkdir -p "$2"
out="$(readlink -f "$2")/accessibility"
rm -rf "$out"
mkdir -p "$out"
here=$(dirname "$(readlink -f "$0")")

start_x "$out/xvfb.log"
# kavo's exit code counts: under the asan preset only the system's D-Bus library may keep memory.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
kavoErr="$out/work/kavo.err"
# The session bus and the at-spi daemons it starts live as long as the walk; the daemons'
# sockets go to the test's own XDG_RUNTIME_DIR (x_session.sh). The walk starts kavo once per
# interface language, each with its standard error in work/<language>/kavo.err. When a kavo
# could not reach the X server at its start (the walk's status 3), the walk runs once more, as
# start_kavo does.
for attempt in 1 2; do
    ensure_x
    status=0
    dbus-run-session -- /usr/bin/python3 "$here/kavo_accessibility.py" "$kavo" "$out/work" \
        >"$out/walk.log" 2>&1 || status=$?
    cat "$out/walk.log"
    kavoErr=$(ls -t "$out"/work/*/kavo.err 2>/dev/null | head -n 1 || true)
    if ((status == 3 && attempt == 1)) && [[ -n $kavoErr ]] && x_start_failure "$kavoErr"; then
        echo "start 1 of kavo failed on the X side:" >&2
        report_failure
        mv "$out/work" "$out/work-first"
        mv "$out/walk.log" "$out/walk-first.log"
        echo "starting kavo once more" >&2
        continue
    fi
    break
done
if ((status != 0)); then
    echo "--- stderr of kavo:" >&2
    cat "$out"/work/*/kavo.err >&2 || true
fi
exit "$status"
