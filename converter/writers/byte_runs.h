// How many bytes at the start of a buffer equal a given value, compared a
// word at a time: the run coders' inner loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline size_t same_byte_run(const uint8_t* bytes, size_t limit, uint8_t value) {
  const uint64_t pattern = 0x0101010101010101ull * value;
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t word;
    memcpy(&word, bytes + n, 8);
    const uint64_t differ = word ^ pattern;
    if (differ != 0) return n + static_cast<size_t>(__builtin_ctzll(differ) >> 3);  // little-endian: first byte lowest
    n += 8;
  }
  while (n < limit && bytes[n] == value) ++n;
  return n;
}
