#!/usr/bin/env bash
# The demo: each program once on the samples, a short block each: pubcvt
# converts the sample picture into every output format, icopik copies icon
# 3 out of the sample icon library (its prompt answered from a pipe),
# pmicons writes the library's icons into a folder, and the thumbnailer
# draws the sample as a file manager shows it.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/demo-out"
bin="$root/$build"

rm -rf "$out"
mkdir -p "$out/PM" "$out/icons"
cp "$root/examples/sample.art" "$out/SAMPLE.art"
cp "$root/examples/PM/SAMPLE.SDR" "$root/examples/PM/SAMPLE.SHP" "$out/PM/"
cd "$out"

# The files' names and sizes, one a line.
sizes() {
  for file in "$@"; do printf '  %-26s %6d bytes\n' "$file" "$(wc -c <"$file")"; done
}

echo
echo "== pubcvt: the sample picture into every format"
"$bin/pubcvt" SAMPLE SAMPLE.wpg
for target in SAMPLE.tif SAMPLE.bit SAMPLE.rle SAMPLE.img SAMPLE.gif SAMPLE.pcx SAMPLE.png SAMPLE.svg; do
  "$bin/pubcvt" SAMPLE "$target" | grep 'ART file:'
done
sizes SAMPLE.wpg SAMPLE.tif SAMPLE.bit SAMPLE.rle SAMPLE.img SAMPLE.gif SAMPLE.pcx SAMPLE.png SAMPLE.svg

echo
echo "== icopik: icon 3 of the sample library (PM/SAMPLE), the answer 3 given from a pipe"
printf '3\n' | ICOPIK_DRIVE_C="$out" NO_COLOR=1 "$bin/icopik" sample
echo
sizes icopik.SDR icopik.SHP

echo
echo "== pmicons: every icon of the sample library as a PNG picture, into icons/"
"$bin/pmicons" PM/SAMPLE icons

echo
echo "== pubcvt-thumbnailer: the sample as a file manager's thumbnail, 128 pixels"
"$bin/pubcvt-thumbnailer" -s 128 SAMPLE.art thumbnail.png
sizes thumbnail.png

echo
echo "Everything is in $out"
