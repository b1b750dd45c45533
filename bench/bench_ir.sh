#!/usr/bin/env bash
# Instructions per pixel of each output format at 16 MP, counted by
# callgrind: a figure that does not drift with the machine's load.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/$build/bench-work"
pubcvt="$root/$build/pubcvt"
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)" >&2; exit 1; }
[ -f "$work/clip16.art" ] || "$root/$build/bench" "$work" "$pubcvt" 0 0 >/dev/null

pixels=16000000
printf '| format | clip art 16 MP: instructions/pixel | noise 16 MP: instructions/pixel |\n|---|---|---|\n'
for format in wpg tif bit rle img gif pcx png; do
  line="| $format |"
  for picture in clip16 noise16; do
    count=$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$pubcvt" "$picture" "IR.$format" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    line="$line $(awk -v c="$count" -v p="$pixels" 'BEGIN { printf "%.2f", c / p }') |"
  done
  echo "$line"
done
