#!/usr/bin/env bash
# Draws the targets and their links for docs/architecture.md: `cmake --graphviz` writes
# docs/architecture.dot from the real build files, and Graphviz's dot (Debian graphviz) turns
# it into docs/images/architecture.svg. Run it after a change to what links what.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build"
# cmake reads the drawing options from the build folder.
cp "$top/cmake/CMakeGraphVizOptions.cmake" "$work/build/"
cmake -S "$top" -B "$work/build" -G Ninja -DKAVO_BUILD_TESTS=OFF \
  --graphviz="$work/kavo.dot" >/dev/null
# The legend and a stable order make the picture easy to compare between runs.
grep -v 'legendNode' "$work/kavo.dot" | sed '/subgraph clusterLegend {/,/^}/d' >"$top/docs/architecture.dot"
if command -v dot >/dev/null; then
  dot -Tsvg -Grankdir=BT -Gnodesep=0.3 "$top/docs/architecture.dot" -o "$top/docs/images/architecture.svg"
  echo "wrote docs/architecture.dot and docs/images/architecture.svg"
else
  echo "wrote docs/architecture.dot; install graphviz (dot) to draw docs/images/architecture.svg" >&2
fi
