#!/usr/bin/env bash
# Runs the Windows build's unit tests under wine, in a fresh wine prefix
# whose server stays up for the run. One at a time: msvcrt's tmpfile names
# are not apart between processes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-win}
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all DISPLAY=
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
wineserver -p >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
cd "$root/$build"
ctest --output-on-failure
