#!/usr/bin/env bash
# Builds the Debian package of kavo, picvert and folopen: build/release/kavo_<version>_<arch>.deb
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake --preset release -S "$top" >/dev/null
cmake --build --preset release
(cd "$top/build/release" && cpack -G DEB)
deb=$(ls "$top"/build/release/kavo_*.deb)
# Debian's checker, every tag shown: the package must give none.
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$deb" 2>&1 |
  grep -v '^running with root privileges' || true
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental "$deb" >/dev/null 2>&1 ||
  { echo "lintian found the tags above in $deb" >&2; exit 1; }
echo "$deb"
