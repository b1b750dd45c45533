#!/usr/bin/env bash
# pubcvt-rescue against the plainest pipeline that does the same work with
# the same tools: 200 floppy images of 40 pictures each (mkfs.fat and
# mcopy), converted to PNG, unpacked by 7zz one after the other and then
# converted by pubcvt under xargs -P, side by side in one run. Prints a
# section of bench/RESULTS.md.
#   bench_rescue.sh BUILD [DISKS] [ROUNDS]
set -euo pipefail

build=$1
disks=${2:-200}
rounds=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
pubcvt=$root/$build/pubcvt
rescue=$root/$build/pubcvt-rescue
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 40 clip-art-sized pictures of noise (320 by 200), on one floppy copied
# to every image.
/usr/bin/python3 - "$work/pictures" <<'PY'
import os, random, sys
folder = sys.argv[1]
os.makedirs(folder)
random.seed(7)
for n in range(40):
    width, height = 320, 200
    row = (width + 7) // 8
    row += row % 2
    header = bytes([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8])
    with open(os.path.join(folder, "P%02d.ART" % n), "wb") as f:
        f.write(header + bytes(random.getrandbits(8) for _ in range(row * height)))
PY
mkfs.fat -C -F 12 "$work/one.img" 1440 >/dev/null
mcopy -i "$work/one.img" "$work"/pictures/*.ART ::
mkdir "$work/disks"
for i in $(seq -w 1 "$disks"); do cp "$work/one.img" "$work/disks/DISK$i.IMG"; done

seconds() { /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1 || { echo "$* failed" >&2; exit 1; }; cat "$work/time"; }

plain_pipeline() {
  rm -rf "$work/plain" && mkdir "$work/plain"
  for disk in "$work"/disks/*.IMG; do
    name=$(basename "$disk" .IMG)
    7zz x -bso0 -bsp0 -y -o"$work/plain/$name" "$disk" || return 1
  done
  find "$work/plain" -name '*.ART' -print0 | xargs -0 -P "$cores" -n 1 "$pubcvt" /fn -- >/dev/null
}
export -f plain_pipeline
export work pubcvt cores

plain_times=()
rescue_times=()
for _ in $(seq "$rounds"); do
  sync
  plain_times+=("$(seconds bash -c plain_pipeline)")
  rm -rf "$work/rescued"
  sync
  rescue_times+=("$(seconds "$rescue" /fn -- "$work"/disks/*.IMG "$work/rescued")")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
# Memory flat in the number of inputs: the largest process's peak RSS
# (wait4's) for a tenth of the shelf and for all of it.
peak_kb() {
  rm -rf "$work/peak"
  /usr/bin/time -f %M -o "$work/peak.kb" "$rescue" /fn -- "$@" "$work/peak" >/dev/null 2>&1
  cat "$work/peak.kb"
}
mapfile -t images < <(printf '%s\n' "$work"/disks/*.IMG)
peak_tenth=$(peak_kb "${images[@]:0:$((disks / 10))}")
peak_all=$(peak_kb "${images[@]}")
plain=$(median "${plain_times[@]}")
rescued=$(median "${rescue_times[@]}")
pictures=$(find "$work/rescued" -name '*.png' | wc -l)
[ "$pictures" = $((disks * 40)) ] || { echo "pubcvt-rescue wrote $pictures pictures" >&2; exit 1; }

cat <<TEXT
<!-- pubcvt-rescue: make bench -->
## A shelf of disks: pubcvt-rescue

$disks FAT12 floppy images (mkfs.fat, mcopy) of 40 pictures each (320 by 200 pixels of noise),
converted to PNG on $cores cores, the median of $rounds rounds run side by side: pubcvt-rescue
(\`/fn DISK*.IMG FOLDER\`, one worker a core) against the plainest pipeline with the same tools
(\`7zz x\` of each image in turn, then \`xargs -P $cores\` pubcvt over the pictures).

| Run | Seconds | Disks per hour |
|---|---:|---:|
| pubcvt-rescue | $rescued | $(awk -v d="$disks" -v s="$rescued" 'BEGIN { printf "%.0f", d * 3600 / s }') |
| 7zz, then xargs -P pubcvt | $plain | $(awk -v d="$disks" -v s="$plain" 'BEGIN { printf "%.0f", d * 3600 / s }') |

The largest process of pubcvt-rescue peaked at $((peak_tenth / 1024)) MB for $((disks / 10)) images and at
$((peak_all / 1024)) MB for all $disks (the resident set wait4 reports).

pubcvt-rescue takes $(awk -v a="$rescued" -v b="$plain" 'BEGIN { printf "%.2f", a / b }') times the pipeline's time,
and also lists every image, judges every member and writes each disk's folder and report.
<!-- end of pubcvt-rescue -->
TEXT
