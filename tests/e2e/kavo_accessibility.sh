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
# The session bus and the at-spi daemons it starts live as long as the walk; the daemons'
# sockets go to XDG_RUNTIME_DIR, which start_x keeps in the output folder.
status=0
dbus-run-session -- /usr/bin/python3 "$here/kavo_accessibility.py" "$kavo" "$out/work" \
    >"$out/walk.log" 2>&1 || status=$?
cat "$out/walk.log"
if ((status != 0)); then
    echo "--- stderr of kavo:" >&2
    cat "$out"/work/*/kavo.err >&2 || true
fi
exit "$status"
