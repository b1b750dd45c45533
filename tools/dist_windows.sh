#!/usr/bin/env bash
# Packs the Windows programs (make windows) into build-win/pubcvt-windows.zip:
# pubcvt, icopik and pmicons, README.txt for Windows users and their man
# pages as plain text in their Windows form (-rW1, with the version of
# VERSION), every text file with CR LF line ends.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-win}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$root/$build/pubcvt.exe" "$root/$build/icopik.exe" "$root/$build/pmicons.exe" "$stage/"
version=$(cat "$root/VERSION")
sed 's/$/\r/' "$root/docs/windows-readme.txt" >"$stage/README.txt"
for page in pubcvt icopik pmicons; do
  sed "s/@VERSION@/$version/" "$root/man/$page.1" | groff -man -rW1 -Tascii -P-c -P-b -P-o -P-u | sed 's/$/\r/' >"$stage/$page.txt"
done
rm -f "$root/$build/pubcvt-windows.zip"
(cd "$stage" && python3 -m zipfile -c "$root/$build/pubcvt-windows.zip" pubcvt.exe icopik.exe pmicons.exe README.txt pubcvt.txt icopik.txt \
  pmicons.txt)
echo "$build/pubcvt-windows.zip"
