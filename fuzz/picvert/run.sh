#!/usr/bin/env bash
# Builds a picvert fuzz target (clang, ASan, UBSan) and runs it for a given time: fuzz_bmp on
# the bitmap reader, fuzz_picvert on the whole tool.
# Usage: fuzz/picvert/run.sh [seconds, default 300] [build folder, default build/fuzz] [target, default fuzz_bmp]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
seconds=${1:-300}
build=${2:-$top/build/fuzz}
target=${3:-fuzz_bmp}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake --preset fuzz -S "$top" -B "$build" >/dev/null
fi
cmake --build "$build" --target "$target"
corpus="$build/corpus/$target"
mkdir -p "$corpus" "$build/artifacts/$target"
"$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
  "$corpus" "$top/fuzz/seeds/$target"
