#!/usr/bin/env bash
# Runs every fuzz target for a set time on a copy of its seed corpus and
# prints the executions and the crashes found. A crash is kept under
# fuzz/regressions/<target>/, where the replay tests run it from then on.
set -euo pipefail

build=${1:-build-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/$build/fuzz-work"
status=0

printf '%-14s %12s %8s\n' target executions crashes
for target in art_writers command_line lzw row_coders icopik tracer; do
  corpus="$work/corpus/$target"
  artifacts="$work/artifacts/$target"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  log="$work/$target.log"
  "$root/$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" -rss_limit_mb=2048 >"$log" 2>&1 || true
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  crashes=$(find "$artifacts" -type f | wc -l)
  printf '%-14s %12s %8s\n' "$target" "${runs:-0}" "$crashes"
  if [ "$crashes" -gt 0 ]; then
    cp "$artifacts"/* "$root/fuzz/regressions/$target/"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
