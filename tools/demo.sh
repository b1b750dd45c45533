#!/usr/bin/env bash
# The demo: converts the sample picture into every output format, then lets
# icopik copy icon 3 out of the sample icon library, answering its prompt
# from a pipe, and shows what both wrote.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/demo-out"

rm -rf "$out"
mkdir -p "$out/PM"
cp "$root/examples/sample.art" "$out/SAMPLE.art"
cp "$root/examples/PM/SAMPLE.SDR" "$root/examples/PM/SAMPLE.SHP" "$out/PM/"
cd "$out"

for target in SAMPLE.wpg SAMPLE.tif SAMPLE.bit SAMPLE.rle SAMPLE.img SAMPLE.gif SAMPLE.pcx SAMPLE.png SAMPLE.svg; do
  "$root/$build/pubcvt" SAMPLE "$target"
done

echo
echo "icopik sample, answering 3:"
printf '3\n' | ICOPIK_DRIVE_C="$out" "$root/$build/icopik" sample
echo
echo
echo "Wrote into $out:"
ls -l "$out" "$out/PM"
echo "icopik.SDR holds:"
od -A d -c icopik.SDR
