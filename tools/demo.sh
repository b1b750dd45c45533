#!/usr/bin/env bash
# Converts the sample picture into every output format and lists the files.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
pubcvt="$root/$build/pubcvt"
out="$root/demo-out"

rm -rf "$out"
mkdir -p "$out"
cp "$root/examples/sample.art" "$out/SAMPLE.art"
cd "$out"
for target in SAMPLE.wpg SAMPLE.tif SAMPLE.bit SAMPLE.rle SAMPLE.img SAMPLE.gif SAMPLE.pcx; do
  "$pubcvt" SAMPLE "$target"
done
echo "Wrote into $out:"
ls -l "$out"
