#!/usr/bin/env bash
# Installs, non-interactively, the Debian packages the tests and CI need,
# and only those that are missing: every verb's list of tools/packages.sh
# (the independent decoders the outputs are judged by, emscripten and the
# browsers for the web page, mingw-w64 and wine for the Windows programs,
# what builds and judges the Debian package and the desktop's file types,
# and what makes the archives and disk images the browser tests drop).
set -euo pipefail
exec bash "$(dirname "$0")/packages.sh" test
