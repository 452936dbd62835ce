#!/usr/bin/env bash
# Builds the Debian package of kavo, picvert and folopen: build/release/kavo_<version>_<arch>.deb
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake --preset release -S "$top" >/dev/null
cmake --build --preset release
(cd "$top/build/release" && cpack -G DEB)
ls "$top"/build/release/kavo_*.deb
