#!/usr/bin/env bash
# Builds the browser page, one self-contained file, and prints where it is. Open it from disk
# in any current browser; it needs no server. --quiet prints only what fails.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
quiet=0
[[ "${1:-}" == "--quiet" ]] && quiet=1
command -v em++ >/dev/null || "$top/scripts/install-deps.sh"
# Debian's emscripten finds its acorn there when the machine's node is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [[ ! -f "$top/build/web/build.ninja" ]]; then
  cmake --preset web -S "$top" >/dev/null
fi
if ((quiet)); then
  out="$(cmake --build "$top/build/web" 2>&1)" || { printf '%s\n' "$out" >&2; exit 1; }
else
  cmake --build "$top/build/web"
  echo "$top/build/web/kavo.html"
fi
