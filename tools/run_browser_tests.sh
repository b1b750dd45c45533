#!/usr/bin/env bash
# Runs the page's tests that need its build, or reports them skipped to
# CTest (status 77) when the page or its test driver has not been built: a
# plain cmake and ctest build has neither until `make web` runs (`make
# test` runs it). Given "boundary", the Node tests of the page's way into
# pubcvt's WebAssembly build (web/boundary/); else the browser tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_web=${BUILD_WEB:-$root/build-web}
if [ ! -f "$build_web/index.html" ] || [ ! -d "$root/web/node_modules/puppeteer-core" ]; then
  echo "page tests skipped: the page is not built (make web)" >&2
  exit 77
fi
if [ "${1:-}" = boundary ]; then
  exec node --test --test-timeout=60000 "$root"/web/boundary/*.test.mjs
fi
# BROWSER (chromium or firefox) says which browser runs them. Every step
# of a test has its own deadline; a test as a whole ends at 10 minutes, and
# the run once its tests are done, whatever a failed one left running.
exec node --test --test-concurrency=2 --test-timeout=600000 --test-force-exit "$root"/web/test/*.test.mjs
