#!/usr/bin/env bash
# Builds fuzz_bmp (clang, ASan, UBSan) and runs it on the bitmap reader for a given time.
# Usage: fuzz/picvert/run.sh [seconds, default 300] [build folder, default build/fuzz]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
seconds=${1:-300}
build=${2:-$top/build/fuzz}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake --preset fuzz -S "$top" -B "$build" >/dev/null
fi
cmake --build "$build" --target fuzz_bmp
corpus="$build/corpus/fuzz_bmp"
mkdir -p "$corpus" "$build/artifacts/fuzz_bmp"
"$build/bin/fuzz_bmp" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/fuzz_bmp/" \
  "$corpus" "$top/fuzz/seeds/fuzz_bmp"
