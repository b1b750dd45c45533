// The walk of the PCX and WPG window coders over a row's mask of equal
// neighbours, 64 byte pairs at a time. Both formats code a row as literal
// bytes up to a pair of equal neighbours, then the run that pair starts;
// an emitter gives the format's packets:
//   uint8_t* literal(const uint8_t* bytes, unsigned count, uint8_t* out)
//       count from 0 to 64, with 16 bytes to read past the last;
//   uint8_t* run(uint8_t stored, unsigned count, uint8_t* out)
//       count from 2 to 64;
//   size_t packet(const uint8_t* row, size_t i, size_t length, uint8_t*& out)
//       the format's one-at-a-time coder, for what no window shows the end
//       of: codes at least one packet from i and returns where it stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "converter/writers/vector_ops.h"

#if WRITERS_VECTOR

// A window reads 65 bytes for its mask and up to 16 past any of its first
// 64 for a literal's block copy.
constexpr size_t WINDOW_READ = 64 + 16;

// Codes the packets whose ends the window at `bytes` shows, a literal
// (perhaps empty) and the run after it at a step. The caller must start the
// window at a packet's start: nothing before it joins the first literal or
// run. The mask gives at once the first byte of every run (a pair after no
// pair) and its last (no pair after a pair), so a step waits on nothing but
// the output pointer. Only the pairs of `pairs_in_row` count: at the row's
// end a run ends with the row. Returns the offset where it stops, the start
// of the first literal or run whose end the window does not show (a run
// still going at its last pair, or the bytes after its last run), which the
// next window or the emitter's packet coder takes; 0 when it showed none.
template <class Emitter>
__attribute__((always_inline)) inline size_t walk_window(const uint8_t* bytes, uint64_t pairs_in_row, Emitter& emit,
                                                         uint8_t*& out) {
  const uint64_t pairs = equal_neighbour_mask64(bytes) & pairs_in_row;
  uint64_t run_starts = pairs & ~(pairs << 1);
  uint64_t run_ends = (pairs << 1) & ~pairs;
  uint8_t* o = out;
  unsigned s = 0;  // offsets in 32 bits, as the bit scans give them: no widening in the loop
  while (run_starts != 0) {
    const unsigned start = static_cast<unsigned>(__builtin_ctzll(run_starts));
    run_starts &= run_starts - 1;
    o = emit.literal(bytes + s, start - s, o);
    s = start;
    if (run_ends == 0) break;  // the run may go on beyond the window
    const unsigned last = static_cast<unsigned>(__builtin_ctzll(run_ends));
    run_ends &= run_ends - 1;
    o = emit.run(bytes[start], last - start + 1, o);
    s = last + 1;
  }
  out = o;
  return s;
}

// Codes a whole row from windows, each starting where the one before
// stopped; a window that shows no packet's end hands one packet to the
// emitter's coder. The row's last bytes go through a copy with room behind,
// so no window reads past the row. Returns the end of the packets.
template <class Emitter>
__attribute__((always_inline)) inline uint8_t* walk_row_windows(const uint8_t* row, size_t length, Emitter& emit,
                                                                uint8_t* out) {
  size_t i = 0;
  while (i + WINDOW_READ <= length) {
    const size_t step = walk_window(row + i, ~uint64_t{0}, emit, out);
    i = step > 0 ? i + step : emit.packet(row, i, length, out);
  }
  uint8_t tail[2 * WINDOW_READ] = {};
  memcpy(tail, row + i, length - i);
  const size_t tail_start = i;
  while (i < length) {
    const size_t pairs = length - i - 1;
    const uint64_t pairs_in_row = pairs >= 64 ? ~uint64_t{0} : (uint64_t{1} << pairs) - 1;
    const size_t step = walk_window(tail + (i - tail_start), pairs_in_row, emit, out);
    i = step > 0 ? i + step : emit.packet(row, i, length, out);
  }
  return out;
}

#endif
