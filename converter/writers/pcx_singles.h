// The PCX coder's hot loops: packets for bytes that differ from their right
// neighbour (singles), 16 bytes a step with SSSE3 where the processor has
// it, else one at a time; and there, the whole row coded from windows of
// its mask of equal neighbours. Both ways give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// True where the vector coders can run (SSSE3 singles, the 64-byte mask
// walk of the row) and the tests have not turned them off.
extern bool pcx_vector;

// The vector coder, for counts of 8 and more.
uint8_t* pcx_put_singles_vector(const uint8_t* row, size_t count, uint8_t complement, uint8_t* out);

// Codes `count` bytes, each XORed with `complement`: each is one packet,
// behind a count of 1 (0xC1) when it would pass for a count itself.
// `out` needs room for 2 * count + 16 bytes. Returns the end of the packets.
inline uint8_t* pcx_put_singles(const uint8_t* row, size_t count, uint8_t complement, uint8_t* out) {
  if (count >= 8 && pcx_vector) return pcx_put_singles_vector(row, count, complement, out);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t v = static_cast<uint8_t>(row[i] ^ complement);
    *out = 0xC1;
    out += v >= 0xC0;  // the count is kept only for a byte that would pass for one
    *out++ = v;
  }
  return out;
}

// Codes a whole row where the vector coders run: from windows of its mask
// of equal neighbours, a step (the singles before a run, and the run) at a
// time, the runs' first and last bytes read at once from the mask; the
// row's last bytes from a copy with room behind; what no window shows the
// end of by pcx_pack_group. Returns the end of the packets.
uint8_t* pcx_pack_windows(const uint8_t* row, size_t length, uint8_t complement, uint8_t* out);

// For the tests: takes the portable coders even where the vector ones can run.
void pcx_force_portable(bool portable);
