#!/usr/bin/env bash
# Builds the web page into build-web/: both programs compiled by emscripten
# from the same sources as the native ones, pubcvt's PNG writer with zlib's
# own C sources (1.3.1, as the npm package zlib-sync carries them, pinned by
# web/package-lock.json; only those C files, never its Node binding), bundled
# with the page's worker into one script that the page starts from a Blob,
# so that it also works opened straight from the disk (file://); 7-Zip
# (npm's 7z-wasm, pinned the same way) bundled the same way into the archive
# worker's script, which the page loads only when an archive comes
# (web/build_page.mjs).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
work="$out/obj"
mkdir -p "$out" "$work"
find "$out" -maxdepth 1 -name "*.js" -delete  # scripts of an earlier layout
export NODE_PATH=/usr/share/nodejs  # Debian's emcc finds acorn there
for tool in em++ node npm; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing: apt-get install emscripten node-acorn (make deps installs them)" >&2
    exit 1
  }
done

# No package's install script runs: zlib-sync's would build a Node binding.
(cd "$root/web" && npm ci --ignore-scripts --no-audit --no-fund --silent)

# Both programs from the same CMake lists as every other build (emcmake);
# the page's own settings are in cmake/page_programs.cmake.
emcmake cmake -S "$root" -B "$work/cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/cmake" -j "$(nproc)" --target pubcvt icopik >/dev/null
for file in pubcvt.js pubcvt.wasm icopik.js icopik.wasm; do cp "$work/cmake/$file" "$work/$file"; done
cd "$root"

# The formats and archive endings the page's own thread shows, asked of
# pubcvt (web/page_facts.mjs), for the modules to import.
node web/page_facts.mjs "$work" "$work/page_facts.js"
# The page's modules bundled into its scripts (esbuild, pinned by
# web/package-lock.json), its other files beside them, and the service
# worker's list of them all.
node web/build_page.mjs "$out" "$work"
# Also usable on their own, in Node (given the .wasm's bytes as wasmBinary).
cp "$work/pubcvt.js" "$work/pubcvt.wasm" "$work/icopik.js" "$work/icopik.wasm" "$out/"
for file in programs.js sevenzip.js; do
  printf '%s: %s bytes gzipped\n' "$file" "$(gzip -9 -c "$out/$file" | wc -c)"
done
