#!/usr/bin/env bash
# Times picvert against libjpeg-turbo's cjpeg -quality 90 on the same pixels (a 24-bit BMP for
# picvert, a PPM for cjpeg), in one run, and prints the ratios (best of N and median of N wall
# times) and picvert's peak memory above source plus JPEG size.
# Usage: bench/picvert/run.sh [build folder, default build/bench] [WxH ...]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$top/build/bench}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(302x191 2000x2000 8000x8000)
if [[ ! -f "$build/build.ninja" ]]; then
  cmake --preset bench -S "$top" -B "$build" >/dev/null
fi
cmake --build "$build" --target picvert picvert_bench_images picvert_measure >/dev/null
cjpeg=$(command -v cjpeg) || { echo "cjpeg not found (Debian: libjpeg-turbo-progs)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/picvert-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bin/picvert_bench_images" "$work" "${sizes[@]}"

runs_for() {  # fewer repetitions for the large pictures
  local pixels=$(( $1 ))
  if ((pixels > 10000000)); then echo 7; elif ((pixels > 1000000)); then echo 15; else echo 51; fi
}

printf '%-18s %10s %10s %11s %13s %8s %9s %13s\n' picture "picvert s" "cjpeg s" "ratio best" "ratio median" "pv MiB" "cjpeg MiB" "pv-(src+jpg)"
for size in "${sizes[@]}"; do
  runs=$(runs_for "${size/x/*}")
  for kind in photo flat; do
    base="$work/${kind}_$size"
    # One warm-up each, so both read from the page cache.
    "$build/bin/picvert" "$base.bmp" "$base.pv.jpg"
    "$cjpeg" -quality 90 -outfile "$base.cj.jpg" "$base.ppm"
    cmp -s "$base.pv.jpg" "$base.cj.jpg" || echo "warning: outputs differ for $kind $size"
    read -r pv_med pv_best pv_kib < <("$build/bin/picvert_measure" "$runs" "$build/bin/picvert" "$base.bmp" "$base.pv.jpg")
    read -r cj_med cj_best cj_kib < <("$build/bin/picvert_measure" "$runs" "$cjpeg" -quality 90 -outfile "$base.cj.jpg" "$base.ppm")
    src=$(stat -c %s "$base.bmp")
    jpg=$(stat -c %s "$base.pv.jpg")
    awk -v n="${kind}_$size" -v a="$pv_best" -v b="$cj_best" -v am="$pv_med" -v bm="$cj_med" \
      -v pa="$pv_kib" -v pb="$cj_kib" -v s="$src" -v j="$jpg" \
      'BEGIN { printf "%-18s %10.4f %10.4f %10.2fx %12.2fx %8.1f %9.1f %9.1f MiB\n", n, a, b, a / b, am / bm, pa / 1024, pb / 1024, (pa * 1024 - s - j) / 1048576 }'
  done
done
