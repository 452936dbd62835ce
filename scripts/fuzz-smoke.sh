#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while, on its seeds in
# fuzz/seeds/<target> when there are any.
# Usage: fuzz-smoke.sh [total seconds, shared by all targets; default 60] [build folder, default build/fuzz]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
total=${1:-60}
build=${2:-$top/build/fuzz}
cmake --preset fuzz -S "$top" -B "$build" >/dev/null
cmake --build "$build"
mapfile -t targets < <(find "$build/bin" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort)
((${#targets[@]})) || { echo "no fuzz targets"; exit 0; }
each=$((total / ${#targets[@]}))
((each > 0)) || each=1
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds="$top/fuzz/seeds/$name"
  args=("$corpus")
  if [[ -d "$seeds" ]]; then
    args+=("$seeds")
  else
    echo "== $name has no seeds in fuzz/seeds/$name"
  fi
  echo "== $name for ${each}s"
  "$t" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${args[@]}" 2>&1 | tail -n 12
done
