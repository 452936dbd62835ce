#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while.
# Usage: fuzz-smoke.sh [total seconds, shared by all targets; default 60]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
total=${1:-60}
cmake --preset fuzz -S "$top" >/dev/null
cmake --build --preset fuzz
mapfile -t targets < <(find "$top/build/fuzz/bin" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort)
((${#targets[@]})) || { echo "no fuzz targets"; exit 0; }
each=$((total / ${#targets[@]}))
((each > 0)) || each=1
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$top/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$top/fuzz/seeds/$name"
  args=("$corpus")
  [[ -d "$seeds" ]] && args+=("$seeds")
  echo "== $name for ${each}s"
  "$t" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${args[@]}" 2>&1 | tail -n 12
done
