#!/usr/bin/env bash
# The page's browser tests on a machine busy with other work: both
# browsers side by side, ROUNDS times in a row, while twice as many busy
# processes as there are cores run beside them. Every round must pass; the
# busy processes end with the script, however it ends.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
rounds=${2:-5}
build=$(cd "$root" && cd "$build" && pwd)

busy=()
trap 'kill "${busy[@]}" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < 2 * $(nproc); ++i)); do
  (while :; do :; done) &
  busy+=($!)
done
echo "${#busy[@]} busy processes on $(nproc) cores"

logs=$(mktemp -d)
failed=0
start=$SECONDS
browsers=(chromium firefox)
for ((round = 1; round <= rounds; ++round)); do
  pids=()
  for browser in "${browsers[@]}"; do
    BROWSER=$browser BUILD_WEB="$root/build-web" PUBCVT="$build/pubcvt" ICOPIK="$build/icopik" PMICONS="$build/pmicons" \
      bash "$root/tools/run_browser_tests.sh" >"$logs/$browser.$round.log" 2>&1 &
    pids+=($!)
  done
  for index in "${!browsers[@]}"; do
    browser=${browsers[$index]}
    if wait "${pids[$index]}"; then
      echo "round $round, $browser: passed"
    else
      echo "round $round, $browser: FAILED (log: $logs/$browser.$round.log)"
      grep -E '^not ok|error:' "$logs/$browser.$round.log" | head -20 || true
      failed=1
    fi
  done
done
echo "$rounds rounds in $((SECONDS - start)) s"
if [ "$failed" = 0 ]; then rm -rf "$logs"; fi
exit "$failed"
