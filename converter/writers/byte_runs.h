// Scans of the run coders' inner loops, a word of 8 bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "converter/writers/vector_ops.h"

// The index in a word's memory order of its first byte with any bit set
// (for the flag words below, its top bit); `flags` must not be 0.
inline size_t first_flagged_byte(uint64_t flags) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return static_cast<size_t>(__builtin_clzll(flags) >> 3);
#else
  return static_cast<size_t>(__builtin_ctzll(flags) >> 3);  // little-endian: the first byte is the lowest
#endif
}

// The top bit of every byte of x that is zero, and no other bit: exact,
// with no borrow running from one byte into the next.
inline uint64_t zero_byte_flags(uint64_t x) {
  constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((x & LOW7) + LOW7) | x | LOW7);
}

// How many bytes at the start of a buffer equal a given value.
inline size_t same_byte_run(const uint8_t* bytes, size_t limit, uint8_t value) {
  const uint64_t pattern = 0x0101010101010101ull * value;
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t word;
    memcpy(&word, bytes + n, 8);
    const uint64_t differ = word ^ pattern;
    if (differ != 0) return n + first_flagged_byte(differ);
    n += 8;
  }
  while (n < limit && bytes[n] == value) ++n;
  return n;
}

// The first index from `from` on whose byte equals the next one, or
// `length` when no two neighbours are equal.
inline size_t first_equal_neighbours(const uint8_t* bytes, size_t from, size_t length) {
  size_t i = from;
#if WRITERS_VECTOR
  if (vector_paths.sse2) {
    i = vector_scan_equal_neighbours(bytes, i, length);
    if (i + 17 <= length) return i;
  }
#endif
  while (i + 9 <= length) {
    uint64_t here, next;
    memcpy(&here, bytes + i, 8);
    memcpy(&next, bytes + i + 1, 8);
    const uint64_t equal = zero_byte_flags(here ^ next);
    if (equal != 0) return i + first_flagged_byte(equal);
    i += 8;
  }
  for (; i + 1 < length; ++i)
    if (bytes[i] == bytes[i + 1]) return i;
  return length;
}
