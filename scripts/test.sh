#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with the tests, and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake --preset dev -S "$top" >/dev/null
cmake --build --preset dev
ctest --preset dev
