// The row coders' vector code: every SSE2 and SSSE3 intrinsic of the
// writers is here, and nowhere else. SSE2 is taken when the compiler may
// use it (every x86-64 has it); SSSE3 when the processor has it, asked once
// at start. A build with WRITERS_PORTABLE (CMake: -DVECTOR_CODERS=OFF), and
// every host without SSE2, leaves all of it out and takes the coders'
// portable paths, which give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converter/writers/pcx_writer.h"

#if defined(__SSE2__) && !defined(WRITERS_PORTABLE)
#define WRITERS_VECTOR 1
#include <emmintrin.h>
#include <tmmintrin.h>
// A function that may use SSSE3: called only where vector_paths.ssse3 is true.
#define VECTOR_SSSE3 __attribute__((target("ssse3")))
#else
#define WRITERS_VECTOR 0
#endif

// Which paths the coders take: the SSE2 ones, and those that also need
// SSSE3. Both false in a portable build, or once the tests turn them off.
struct VectorPaths {
  bool sse2;
  bool ssse3;
};
extern VectorPaths vector_paths;

// For the tests: every coder takes its portable path (true), or whatever
// this build and processor allow (false).
void vector_force_portable(bool portable);

#if WRITERS_VECTOR

// From `i`, the first index before `length` - 16 whose byte equals the
// next one, 16 at a time; or the index where fewer than 17 bytes are left.
inline size_t vector_scan_equal_neighbours(const uint8_t* bytes, size_t i, size_t length) {
  while (i + 17 <= length) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
    const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next)));
    if (equal != 0) return i + static_cast<size_t>(__builtin_ctz(equal));
    i += 16;
  }
  return i;
}

// Bit j set when bytes[j] equals bytes[j + 1], for j from 0 to 63: reads 65 bytes.
inline uint64_t equal_neighbour_mask64(const uint8_t* bytes) {
  uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k + 1));
    mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next)))} << (16 * k);
  }
  return mask;
}

// Bit j set when bytes[j] is all of the colour of the last pixel of
// bytes[j - 1] (0xFF after a byte ending in 1, 0x00 after one ending in 0):
// the byte joins the run carried into it whole. Reads bytes[-1] to bytes[63].
inline uint64_t carried_colour_mask64(const uint8_t* bytes) {
  const __m128i one = _mm_set1_epi8(1);
  uint64_t mask = 0;
  for (int c = 0; c < 4; ++c) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * c));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * c - 1));
    const __m128i fill = _mm_cmpeq_epi8(_mm_and_si128(before, one), one);
    mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, fill)))} << (16 * c);
  }
  return mask;
}

// For each of 64 bytes, the last pixel of the byte before it (bit 8) and
// the byte, into `index`. Reads bytes[-1] to bytes[63].
inline void pixel_pair_indices64(const uint8_t* bytes, uint16_t* index) {
  const __m128i one = _mm_set1_epi8(1);
  for (int c = 0; c < 4; ++c) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * c));
    const __m128i last_pixel =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * c - 1)), one);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 16 * c), _mm_unpacklo_epi8(here, last_pixel));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 16 * c + 8), _mm_unpackhi_epi8(here, last_pixel));
  }
}

// PCX singles, 8 in one shuffle: for each mask of the 8 bytes that need a
// count (bit i for byte i), the shuffle that puts PCX_SINGLE_MARK (lane 8) before each
// of them, and the packets' length.
struct PcxExpansion {
  alignas(16) uint8_t shuffle[16];
  uint8_t length;
};

struct PcxExpansions {
  PcxExpansion of[256];
};

constexpr PcxExpansions pcx_build_expansions() {
  PcxExpansions table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    PcxExpansion& e = table.of[mask];
    unsigned at = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((mask >> lane) & 1u) e.shuffle[at++] = 8;
      e.shuffle[at++] = static_cast<uint8_t>(lane);
    }
    e.length = static_cast<uint8_t>(at);
    while (at < 16) e.shuffle[at++] = 0x80;  // zero: overwritten by the next store
  }
  return table;
}

inline constexpr PcxExpansions PCX_EXPANSIONS = pcx_build_expansions();

// 8 bytes in lanes 0 to 7 of `lanes` (PCX_SINGLE_MARK in 8 to 15), whose need of a
// count is `need_mark`, as packets at `out`. Returns their end.
VECTOR_SSSE3 inline uint8_t* pcx_vector_put_eight(__m128i lanes, unsigned need_mark, const PcxExpansion* table,
                                                  uint8_t* out) {
  // The length read before the store: a load after it waits on it, and the
  // next packets' place waits on the length.
  const PcxExpansion& e = table[need_mark];
  const size_t length = e.length;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(lanes, _mm_load_si128(reinterpret_cast<const __m128i*>(e.shuffle))));
  return out + length;
}

// The PCX packets of `count` bytes (0 to 8), each XORed with `flip` (the
// complement in every lane), with room to read 8 and to write 16. `table`
// is PCX_EXPANSIONS, passed so that a loop keeps its address in a register.
// Returns their end.
VECTOR_SSSE3 inline uint8_t* pcx_vector_put_few(const uint8_t* row, unsigned count, __m128i flip,
                                                const PcxExpansion* table, uint8_t* out) {
  const __m128i v = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), flip);
  const __m128i top_bits = _mm_set1_epi8(static_cast<char>(PCX_RUN_MARK));
  const unsigned need_mark =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits))) &
      ((1u << count) - 1u);
  const __m128i lanes = _mm_unpacklo_epi64(v, _mm_set1_epi8(static_cast<char>(PCX_SINGLE_MARK)));
  return pcx_vector_put_eight(lanes, need_mark, table, out) - (8 - count);  // the lanes past `count` taken back
}

// The PCX packets of the first count / 8 * 8 of `count` bytes, 16 and 8 a
// step, each XORed with `complement`, at `out` (room for 2 * count + 16).
// Returns how many bytes it coded; the rest is the caller's.
VECTOR_SSSE3 size_t pcx_vector_put_singles(const uint8_t* row, size_t count, uint8_t complement, uint8_t*& out);

#endif
