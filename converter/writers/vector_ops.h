// The row coders' vector code that no one format owns: the paths' switch
// and the scans of equal neighbours and runs that every coder shares. A
// format's own vector code sits beside it (pcx_vector.h), and nowhere in
// its writer. SSE2 is taken when the compiler may
// use it (every x86-64 has it); SSSE3 when the processor has it, asked once
// at start. A build with WRITERS_PORTABLE (CMake: -DVECTOR_CODERS=OFF), and
// every host without SSE2, leaves all of it out and takes the coders'
// portable paths, which give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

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
#endif
