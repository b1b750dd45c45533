"""Times pubcvt's traced SVG outlines (/fc) against potrace -s -t 0 on the
same pictures, side by side in one run: each picture is written as ART for
pubcvt and as PBM for potrace, both programs run in turn round by round,
and the median of each is kept. Prints a Markdown table.

Usage: trace_bench.py PUBCVT WORK_DIR ROUNDS"""
import math
import os
import random
import statistics
import subprocess
import sys
import time

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def sample_tile(x, y):
    """The sample's figures (tools/make_sample.cpp) on a 203x150 tile."""
    x, y = x % 203, y % 150
    if x < 3 or y < 3 or x >= 200 or y >= 147:
        return True
    d = (x - 150) ** 2 + (y - 55) ** 2
    return ((24 * 24 < d < 30 * 30) or d < 144 or (20 <= x < 32 and 20 <= y < 130) or
            (20 <= x < 90 and 20 <= y < 32) or (20 <= x < 70 and 68 <= y < 78) or
            (100 < y < 140 and 110 < x < 190 and (x + y) % 9 < 2))


def shapes(x, y):
    x, y = x / 4, y / 4
    d = (x - 60) ** 2 + (y - 60) ** 2
    return ((20 * 20 <= d < 45 * 45) or (130 <= x < 190 and 20 <= y < 80) or
            (100 < y < 180 and abs(x - 160) < (y - 100) * 0.6) or ((x - 60) / 50) ** 2 + ((y - 150) / 25) ** 2 < 1)


def strokes(x, y):
    r = math.hypot(x - 400, y - 400)
    if not 40 < r < 380:
        return False
    return any(abs((x - 400) * math.sin(k * math.pi / 16) - (y - 400) * math.cos(k * math.pi / 16)) < 0.6 + k * 0.4
               for k in range(8))


def dithering(x, y):
    level = x / 640 * 16 * (1 if (x - 320) ** 2 + (y - 240) ** 2 < 200 ** 2 else 0.5)
    return BAYER[y % 4][x % 4] < level


def make(name, width, height, ink, work):
    rows = []
    for y in range(height):
        row = bytearray((width + 7) // 8)
        for x in range(width):
            if ink(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    with open(os.path.join(work, name + ".pbm"), "wb") as pbm:
        pbm.write(b"P4\n%d %d\n" % (width, height) + b"".join(rows))
    pad = b"\xff" if len(rows[0]) % 2 else b""
    header = bytes([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8])
    with open(os.path.join(work, name + ".art"), "wb") as art:
        art.write(header + b"".join(bytes(b ^ 0xFF for b in row) + pad for row in rows))


def timed(argv, work):
    start = time.perf_counter()
    subprocess.run(argv, check=True, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    pubcvt, work, rounds = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    rng = random.Random(7)
    specks = {(rng.randrange(800), rng.randrange(600)) for _ in range(6000)}
    noise = random.Random(3)
    pictures = [
        ("clip", 812, 600, sample_tile),
        ("shapes", 844, 788, shapes),
        ("strokes", 801, 803, strokes),
        ("dithering", 641, 481, dithering),
        ("specks", 800, 600, lambda x, y: (x, y) in specks),
        ("noise", 611, 301, lambda x, y: noise.random() < 0.5),
    ]
    for name, width, height, ink in pictures:
        make(name, width, height, ink, work)
    times = {name: ([], []) for name, _, _, _ in pictures}
    for _ in range(rounds):
        for name, _, _, _ in pictures:
            # Names relative to the work folder: pubcvt takes a leading "/" for a switch.
            times[name][0].append(timed([pubcvt, name + ".art", "/fc", name + ".svg"], work))
            times[name][1].append(timed(["potrace", "-s", "-t", "0", name + ".pbm", "-o", name + ".potrace.svg"], work))
    print("| picture | size | pubcvt /fc | potrace -s -t 0 | ratio | SVG bytes (pubcvt, potrace) |")
    print("|---|---|---:|---:|---:|---:|")
    total_ours = total_theirs = 0.0
    for name, width, height, _ in pictures:
        ours, theirs = statistics.median(times[name][0]), statistics.median(times[name][1])
        total_ours += ours
        total_theirs += theirs
        sizes = (os.path.getsize(os.path.join(work, name + ".svg")),
                 os.path.getsize(os.path.join(work, name + ".potrace.svg")))
        print("| %s | %dx%d | %.1f ms | %.1f ms | %.2f | %d, %d |" %
              (name, width, height, ours * 1000, theirs * 1000, ours / theirs, *sizes))
    print("| the set | | %.1f ms | %.1f ms | %.2f | |" % (total_ours * 1000, total_theirs * 1000,
                                                           total_ours / total_theirs))


main()
