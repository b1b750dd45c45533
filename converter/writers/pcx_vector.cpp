/*
 * Codes bytes as PCX packets by table lookup: the mask of bytes with both top bits set picks a
 * shuffle that slips a mark before each of them.
 */
#include "converter/writers/pcx_vector.h"

#if WRITERS_VECTOR
constexpr PcxExpansions PCX_EXPANSIONS = pcx_build_expansions();

VECTOR_SSSE3 size_t pcx_vector_put_singles(const uint8_t* row, size_t count, uint8_t complement, uint8_t*& out) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(complement));
  const __m128i marks = _mm_set1_epi8(static_cast<char>(PCX_SINGLE_MARK));
  const __m128i top_bits = _mm_set1_epi8(static_cast<char>(PCX_RUN_MARK));
  const PcxExpansion* table = PCX_EXPANSIONS.of;
  uint8_t* o = out;
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), flip);
    const unsigned need_mark =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits)));
    o = pcx_vector_put_eight(_mm_unpacklo_epi64(v, marks), need_mark & 0xFFu, table, o);
    o = pcx_vector_put_eight(_mm_unpackhi_epi64(v, marks), need_mark >> 8, table, o);
  }
  if (i + 8 <= count) {
    const __m128i v = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)), flip);
    // The load zeroes the upper lanes and the XOR turns them into the complement; with 0xFF they
    // would set bits 8 to 15 and index past the table's 256 entries.
    const unsigned need_mark =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits))) & 0xFFu;
    o = pcx_vector_put_eight(_mm_unpacklo_epi64(v, marks), need_mark, table, o);
    i += 8;
  }
  out = o;
  // For a count of 29 this is 24, leaving 5 bytes to the caller.
  return i;
}
#endif
