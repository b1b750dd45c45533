#!/usr/bin/env bash
# Runs the page's browser tests, or reports them skipped to CTest (status
# 77) when the page or its test driver has not been built: a plain cmake
# and ctest build has neither until `make web` runs (`make test` runs it).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_web=${BUILD_WEB:-$root/build-web}
if [ ! -f "$build_web/index.html" ] || [ ! -d "$root/web/node_modules/puppeteer-core" ]; then
  echo "browser tests skipped: the page is not built (make web)" >&2
  exit 77
fi
# BROWSER (chromium or firefox) says which browser runs them.
exec node --test --test-concurrency=2 "$root"/web/test/*.test.mjs
