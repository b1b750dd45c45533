#!/usr/bin/env bash
# Writes bench/RESULTS.md on standard output: how the runs are made, the
# timing table of one run of the bench program and the instruction counts
# of callgrind, each with the date and the machine's core count,
# pubcvt-rescue on a shelf of floppy images against a plain pipeline, and
# the traced SVG outlines timed beside potrace.
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
batch=${3:-2000}
root=$(cd "$(dirname "$0")/.." && pwd)

cat <<TEXT
# Benchmark results

Written by \`make bench\` (ROUNDS=$rounds, BATCH_FILES=$batch) on $(date -u +%Y-%m-%d), $(nproc) cores.

The bench program makes its own pictures: a clip-art tile repeated to 4000x4000 (clip16, 16 MP) and
16000x16000 (clip256, 256 MP), and random noise at both sizes (noise16, noise256), the worst case for
run coding and LZW, each as ART for pubcvt and as PBM for the peers. It runs, interleaved round by round, the
median taken: pubcvt in every format; the peers a user would pick (netpbm's pamtotiff, pamtogif,
ppmtopcx, pbmtogem and pnmtopng, ImageMagick's convert for TIFF, GIF, PCX and PNG); and the floor, a
plain copy of the ART file in 8192-byte blocks (\`dd bs=8192\`, with \`cat\` beside it). Every timed
run starts with its output removed and the disk settled (\`sync\`), so none pays for the one before
it; a run that had to read from the disk (the kernel pages out files it takes for cold) is made again.
After a long peer the next command runs slower for a while on this machine (it reads part of its
input from the disk again, and its pages come slowly): each round runs the quick commands set against
each other first (pubcvt, its floor and the copy), each once untimed right before its timed run, and
then the peers.
Peak RSS comes from wait4. The batch case converts many 640x480 pictures, one process per file.
ImageMagick refuses the 256 MP picture by its default policy (listed as failed); no peer writes WPG
or Manuscript BIT/RLE. The sizes column gives pubcvt's bytes, then the fastest peer's.

TEXT
"$root/$build/bench" "$root/$build/bench-work" "$root/$build/pubcvt" "$rounds" "$batch"
printf '\nInstructions per pixel (callgrind, 16 MP), a figure that does not drift with load:\n\n'
bash "$root/bench/bench_ir.sh" "$build"
printf '\n'
bash "$root/bench/bench_rescue.sh" "$build"
cat <<TEXT

## Traced SVG outlines against potrace

pubcvt /fc against potrace -s -t 0 (its defaults, keeping every area, as the tests judge it), on the
same clip-art pictures (ART for pubcvt, PBM for potrace), run in turn round by round, the median of
$rounds rounds (\`bench/trace_bench.py\`); the process start included for both.

TEXT
/usr/bin/python3 "$root/bench/trace_bench.py" "$root/$build/pubcvt" "$root/$build/bench-work/trace" "$rounds"
# The web page's figures (make bench-web) and the last test run's stay as they were.
if [ -f "$root/bench/RESULTS.md" ]; then
  sed -n '/^<!-- web page: make bench-web -->$/,/^<!-- end of the web page -->$/p' "$root/bench/RESULTS.md" |
    sed '1s/^/\n/'
  sed -n '/^<!-- test run: by hand after a full CI run -->$/,/^<!-- end of the test run -->$/p' \
    "$root/bench/RESULTS.md" | sed '1s/^/\n/'
fi
