#!/usr/bin/env bash
# Runs the page's Node tests of its way into the programs (web/boundary/), or
# reports them skipped to CTest (status 77) when the page has not been
# built: they load build-web/'s pubcvt.wasm, which `make web` makes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_web=${BUILD_WEB:-$root/build-web}
if [ ! -f "$build_web/pubcvt.wasm" ] || [ ! -f "$build_web/obj/page_facts.js" ]; then
  echo "page boundary tests skipped: the page is not built (make web)" >&2
  exit 77
fi
exec node --test --test-timeout=60000 "$root"/web/boundary/*.test.mjs
