#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds kavo and its companions, and starts kavo.
# Arguments are passed on to kavo (for example a language word: engl, cat, esp).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake --preset release -S "$top" >/dev/null
cmake --build --preset release
exec "$top/build/release/bin/kavo" "$@"
