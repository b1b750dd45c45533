// PCX's vector code: its packets of singles, 8 bytes in one SSSE3 shuffle,
// for pcx_writer.cpp. Only in a build with the vector paths (vector_ops.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "converter/writers/pcx_writer.h"
#include "converter/writers/vector_ops.h"

#if WRITERS_VECTOR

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

extern const PcxExpansions PCX_EXPANSIONS;  // made by the compiler: pcx_build_expansions()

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

// What a row's vector coding keeps in registers: the complement in every
// lane, and the expansions' address.
struct PcxVectorLanes {
  __m128i flip;
  const PcxExpansion* table;
};

inline PcxVectorLanes pcx_vector_lanes(uint8_t complement) {
  return {_mm_set1_epi8(static_cast<char>(complement)), PCX_EXPANSIONS.of};
}

// The packets of `count` (1 or more) single bytes, 8 a step. Returns their end.
VECTOR_SSSE3 inline uint8_t* pcx_vector_literal(const PcxVectorLanes& lanes, const uint8_t* bytes, unsigned count,
                                                uint8_t* out) {
  for (; count > 8; count -= 8, bytes += 8) out = pcx_vector_put_few(bytes, 8, lanes.flip, lanes.table, out);
  return pcx_vector_put_few(bytes, count, lanes.flip, lanes.table, out);
}

#endif
