#!/usr/bin/env bash
# Converts the sample picture into every output format and renders each
# file to PNG under docs/ with a decoder nobody here wrote (netpbm, or
# ImageMagick for WPG). BIT and RLE have no public decoder: they go through
# the format reader of the tests.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/sample.art" "$work/SAMPLE.art"
mkdir -p "$root/docs"
cd "$work"
width=203

for ext in wpg tif bit rle img gif pcx png; do
  "$root/$build/pubcvt" SAMPLE "SAMPLE.$ext" >/dev/null
done
/usr/bin/convert-im6.q16 SAMPLE.wpg -fill white +opaque black "$root/docs/sample-wpg.png"  # white is index 1
tifftopnm SAMPLE.tif 2>/dev/null | pnmtopng >"$root/docs/sample-tif.png"
"$root/$build/manuscript_to_pbm" SAMPLE.bit "$width" | pnmtopng >"$root/docs/sample-bit.png"
"$root/$build/manuscript_to_pbm" SAMPLE.rle "$width" | pnmtopng >"$root/docs/sample-rle.png"
gemtopnm SAMPLE.img | pnmtopng >"$root/docs/sample-img.png"
giftopnm SAMPLE.gif | pnmtopng >"$root/docs/sample-gif.png"
pcxtoppm SAMPLE.pcx 2>/dev/null | pnmtopng >"$root/docs/sample-pcx.png"
pngtopnm SAMPLE.png | pnmtopng >"$root/docs/sample-png.png"  # decoded and written again by netpbm
ls -l "$root/docs"/sample-*.png
