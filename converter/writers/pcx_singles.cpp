#include "converter/writers/pcx_singles.h"

#include <cstring>

#include "converter/writers/byte_runs.h"
#include "converter/writers/pcx_writer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PCX_SINGLES_SSSE3 1
#endif

namespace {

#ifdef PCX_SINGLES_SSSE3
constexpr uint8_t RUN_MARK = 0xC0;  // both top bits set: a count byte
constexpr uint8_t SINGLE_MARK = 0xC1;
constexpr size_t MAX_RUN = 63;

// For each mask of the 8 bytes that need a count (bit i for byte i): the
// shuffle that puts 0xC1 (lane 8) before each of them, and the length.
struct Expansion {
  alignas(16) uint8_t shuffle[16];
  uint8_t length;
};

__attribute__((noinline)) void build_expansions(Expansion* table) {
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
}

// Built out of line, so that the coder keeps its registers to itself.
const Expansion* expansions() {
  static Expansion table[256];
  static bool built = false;
  if (!built) build_expansions(table);
  built = true;
  return table;
}

// 8 bytes in lanes 0 to 7 of `lanes` (0xC1 in 8 to 15), whose need of a
// count is `need_mark`, as packets at `out`. Returns the end of the packets.
__attribute__((target("ssse3"))) inline uint8_t* put_eight(__m128i lanes, unsigned need_mark, const Expansion* table,
                                                           uint8_t* out) {
  // The length read before the store: a load after it waits on it, and the
  // next packets' place waits on the length.
  const Expansion& e = table[need_mark];
  const size_t length = e.length;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(lanes, _mm_load_si128(reinterpret_cast<const __m128i*>(e.shuffle))));
  return out + length;
}

__attribute__((target("ssse3"))) uint8_t* put_singles_ssse3(const uint8_t* row, size_t count, uint8_t complement,
                                                            uint8_t* out) {
  const Expansion* table = expansions();
  const __m128i flip = _mm_set1_epi8(static_cast<char>(complement));
  const __m128i marks = _mm_set1_epi8(static_cast<char>(SINGLE_MARK));
  const __m128i top_bits = _mm_set1_epi8(static_cast<char>(RUN_MARK));
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), flip);
    const unsigned need_mark =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits)));
    out = put_eight(_mm_unpacklo_epi64(v, marks), need_mark & 0xFFu, table, out);
    out = put_eight(_mm_unpackhi_epi64(v, marks), need_mark >> 8, table, out);
  }
  if (i + 8 <= count) {
    const __m128i v = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)), flip);
    const unsigned need_mark =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits))) & 0xFFu;
    out = put_eight(_mm_unpacklo_epi64(v, marks), need_mark, table, out);
    i += 8;
  }
  return pcx_put_singles(row + i, count - i, complement, out);  // fewer than 8 left
}

// Up to 8 bytes (`count`), with room to read 8 and to write 16.
__attribute__((target("ssse3"))) inline uint8_t* put_few(const uint8_t* row, size_t count, __m128i flip,
                                                         const Expansion* table, uint8_t* out) {
  const __m128i v = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), flip);
  const __m128i top_bits = _mm_set1_epi8(static_cast<char>(RUN_MARK));
  const unsigned need_mark =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top_bits), top_bits))) &
      ((1u << count) - 1u);
  const __m128i lanes = _mm_unpacklo_epi64(v, _mm_set1_epi8(static_cast<char>(SINGLE_MARK)));
  return put_eight(lanes, need_mark, table, out) - (8 - count);  // the lanes past `count` taken back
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

#ifdef PCX_SINGLES_SSSE3
namespace {

// Codes the packets whose ends a 65-byte window shows (`bytes` has 80 to
// read): the singles before a run and the run, a step at a time, the runs'
// first and last bytes all read at once from the window's mask of equal
// neighbours. Only the pairs of `pairs_in_row` count. Returns the offset
// where it stops: the start of the first singles or run whose end the
// window does not show.
__attribute__((target("ssse3"))) inline size_t pack_window(const uint8_t* bytes, uint64_t pairs_in_row,
                                                           uint8_t complement, const Expansion* table, uint8_t*& out) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(complement));
  const uint64_t pairs = equal_neighbour_mask64(bytes) & pairs_in_row;
  uint64_t run_starts = pairs & ~(pairs << 1);
  uint64_t run_ends = (pairs << 1) & ~pairs;  // none for a run still going at the window's last pair
  uint8_t* o = out;
  unsigned s = 0;            // offsets in 32 bits, as the bit scans give them: no widening in the loop
  while (run_starts != 0) {  // none: singles to the window's end
    const unsigned start = static_cast<unsigned>(__builtin_ctzll(run_starts));
    run_starts &= run_starts - 1;
    unsigned singles = start - s;
    const uint8_t* from = bytes + s;
    for (; singles > 8; singles -= 8, from += 8)
      o = put_few(from, 8, flip, table, o);  // reads no further than the window
    o = put_few(from, singles, flip, table, o);
    s = start;
    if (run_ends == 0) break;  // a run that may go on beyond the window
    const unsigned last = static_cast<unsigned>(__builtin_ctzll(run_ends));
    run_ends &= run_ends - 1;
    const uint8_t value = static_cast<uint8_t>(bytes[start] ^ complement);
    const unsigned run = last - start + 1;
    if (run <= MAX_RUN) {
      o[0] = static_cast<uint8_t>(RUN_MARK | run);
      o[1] = value;
      o += 2;
    } else {  // 64: a full run and one byte
      o += pcx_put_run(value, MAX_RUN, o);
      o += pcx_put_run(value, static_cast<uint8_t>(run - MAX_RUN), o);
    }
    s = last + 1;
  }
  out = o;
  return s;
}

// A window reads 65 bytes and singles up to 16 from any of its first 64;
// the row's last bytes short of that go through a copy.
constexpr size_t WINDOW_READ = 64 + 16;

}  // namespace

__attribute__((target("ssse3"))) uint8_t* pcx_pack_windows(const uint8_t* row, size_t length, uint8_t complement,
                                                           uint8_t* out) {
  const Expansion* table = expansions();
  size_t i = 0;
  while (i + WINDOW_READ <= length) {
    const size_t step = pack_window(row + i, ~uint64_t{0}, complement, table, out);
    i = step > 0 ? i + step : pcx_pack_group(row, i, length, complement, out);
  }
  uint8_t tail[2 * WINDOW_READ] = {};
  memcpy(tail, row + i, length - i);
  const size_t tail_start = i;
  while (i < length) {
    const size_t pairs = length - i - 1;
    const uint64_t pairs_in_row = pairs >= 64 ? ~uint64_t{0} : (uint64_t{1} << pairs) - 1;
    const size_t step = pack_window(tail + (i - tail_start), pairs_in_row, complement, table, out);
    i = step > 0 ? i + step : pcx_pack_group(row, i, length, complement, out);
  }
  return out;
}
#else
// Never called: the flag is false here.
uint8_t* pcx_pack_windows(const uint8_t*, size_t, uint8_t, uint8_t* out) { return out; }
#endif

void pcx_force_portable(bool portable) { pcx_vector = !portable && vector_available(); }
