#include "converter/writers/pcx_singles.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PCX_SINGLES_SSSE3 1
#endif

namespace {

#ifdef PCX_SINGLES_SSSE3
constexpr uint8_t RUN_MARK = 0xC0;  // both top bits set: a count byte
constexpr uint8_t SINGLE_MARK = 0xC1;

// For each mask of the 8 bytes that need a count (bit i for byte i): the
// shuffle that puts 0xC1 (lane 8) before each of them, and the length.
struct Expansion {
  alignas(16) uint8_t shuffle[16];
  uint8_t length;
};

const Expansion* expansions() {
  static Expansion table[256];
  static bool built = false;
  if (built) return table;
  for (unsigned mask = 0; mask < 256; ++mask) {
    Expansion& e = table[mask];
    unsigned at = 0;
    for (unsigned lane = 0; lane < 8; ++lane) {
      if ((mask >> lane) & 1u) e.shuffle[at++] = 8;
      e.shuffle[at++] = static_cast<uint8_t>(lane);
    }
    e.length = static_cast<uint8_t>(at);
    while (at < 16) e.shuffle[at++] = 0x80;  // zero: overwritten by the next store
  }
  built = true;
  return table;
}

__attribute__((target("ssse3"))) uint8_t* put_singles_ssse3(const uint8_t* row, size_t count, uint8_t complement,
                                                            uint8_t* out) {
  const Expansion* table = expansions();
  const __m128i flip = _mm_set1_epi8(static_cast<char>(complement));
  const __m128i marks = _mm_set1_epi8(static_cast<char>(SINGLE_MARK));
  const __m128i top_bits = _mm_set1_epi8(static_cast<char>(RUN_MARK));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)), flip);
    const unsigned need_mark =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits))) & 0xFFu;
    const Expansion& e = table[need_mark];
    const __m128i lanes = _mm_unpacklo_epi64(v, marks);  // the 8 bytes, then 0xC1 in lanes 8 to 15
    const __m128i packets = _mm_shuffle_epi8(lanes, _mm_load_si128(reinterpret_cast<const __m128i*>(e.shuffle)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packets);
    out += e.length;
  }
  return pcx_put_singles(row + i, count - i, complement, out);  // fewer than 8 left
}

bool vector_available() {
  __builtin_cpu_init();  // this may run before the library's own constructors
  return __builtin_cpu_supports("ssse3");
}
#else
bool vector_available() { return false; }
#endif

}  // namespace

bool pcx_vector = vector_available();

uint8_t* pcx_put_singles_vector(const uint8_t* row, size_t count, uint8_t complement, uint8_t* out) {
#ifdef PCX_SINGLES_SSSE3
  return put_singles_ssse3(row, count, complement, out);
#else
  return pcx_put_singles(row, count, complement, out);  // never called: the flag is false here
#endif
}

void pcx_force_portable(bool portable) { pcx_vector = !portable && vector_available(); }
