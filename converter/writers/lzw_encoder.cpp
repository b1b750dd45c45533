#include "converter/writers/lzw_encoder.h"

#include <cstdlib>

namespace {

constexpr unsigned TABLE_SIZE = 4096;
constexpr uint16_t NO_CODE = 0xFFFF;
constexpr unsigned MAX_WIDTH = 12;

// State of the one encoding in progress; the two functions it calls take
// no context, so it lives here, from lzw_encode's start to its return.
struct LzwEncoder {
  LzwNode* table = nullptr;
  uint16_t clear_code = 0;
  uint16_t end_code = 0;
  uint16_t next_code = 0;
  unsigned width = 0;
  unsigned width_limit = 0;  // 2^width
  uint32_t accumulator = 0;
  unsigned waiting_bits = 0;
  unsigned root_count = 0;
  bool table_was_reset = false;  // by the last step: the stretch ends
};

LzwEncoder lzw;

void reset_table() {
  lzw.clear_code = static_cast<uint16_t>(lzw.root_count);
  lzw.end_code = static_cast<uint16_t>(lzw.clear_code + 1);
  lzw.next_code = static_cast<uint16_t>(lzw.clear_code + 2);
  lzw.width = 0;
  while ((1u << lzw.width) < lzw.root_count) ++lzw.width;
  lzw.width += 1;
  lzw.width_limit = 1u << lzw.width;
  // Only the roots: every search starts there, so older entries are unreachable.
  for (unsigned code = 0; code < lzw.root_count; ++code) lzw.table[code].first_child = NO_CODE;
}

// Bytes leave only when a later code needs the room, or at the final flush.
// The byte sink is passed down rather than kept, so that the compiler sees
// the one function it is at each call, and can inline it.
inline void emit_code(void (*put_byte)(uint16_t), unsigned code) {
  while (lzw.waiting_bits >= 8) {
    put_byte(static_cast<uint16_t>(lzw.accumulator & 0xFF));
    lzw.accumulator >>= 8;
    lzw.waiting_bits -= 8;
  }
  lzw.accumulator |= uint32_t{code} << lzw.waiting_bits;
  lzw.waiting_bits += lzw.width;
}

void flush_bits(void (*put_byte)(uint16_t)) {
  while (lzw.waiting_bits > 0) {
    put_byte(static_cast<uint16_t>(lzw.accumulator & 0xFF));
    lzw.accumulator >>= 8;
    lzw.waiting_bits = lzw.waiting_bits > 8 ? lzw.waiting_bits - 8 : 0;
  }
}

// The child of `prefix` whose last pixel is `value`, or NO_CODE; `last` is
// left at the last child looked at, for linking a new one behind it. With
// one-bit pixels a node has at most two children. Node numbers are size_t
// throughout, so that they index the table without a widening step.
inline size_t find_child(const LzwNode* table, size_t prefix, uint8_t value, uint16_t& last) {
  const size_t first = table[prefix].first_child;
  last = NO_CODE;
  if (first == NO_CODE) return NO_CODE;
  if (table[first].suffix == value) return first;
  last = static_cast<uint16_t>(first);
  size_t node = table[first].next_sibling;
  while (node != NO_CODE && table[node].suffix != value) {  // wider pixels only
    last = static_cast<uint16_t>(node);
    node = table[node].next_sibling;
  }
  return node;
}

// The step from `prefix` by `value` when the first child is not it: the
// next child that is, or else the prefix's code goes out and the string is
// added (unless the table is full). Out of line, so that the usual step
// keeps its registers to itself.
__attribute__((noinline)) size_t step_off_first_child(LzwNode* table, size_t prefix, uint8_t value,
                                                      void (*put_byte)(uint16_t)) {
  uint16_t last;
  const size_t node = find_child(table, prefix, value, last);
  if (node != NO_CODE) return node;
  const unsigned added = lzw.next_code;
  if (added < TABLE_SIZE) {
    if (last == NO_CODE)
      table[prefix].first_child = static_cast<uint16_t>(added);
    else
      table[last].next_sibling = static_cast<uint16_t>(added);
    table[added].first_child = NO_CODE;
    table[added].next_sibling = NO_CODE;
    table[added].suffix = value;
    lzw.next_code = static_cast<uint16_t>(added + 1);
  }
  emit_code(put_byte, static_cast<unsigned>(prefix));
  if (added < lzw.width_limit) return value;
  // The width grows only after the code emitted in the step that added 2^width.
  if (lzw.width < MAX_WIDTH) {
    ++lzw.width;
    lzw.width_limit <<= 1;
  } else {
    emit_code(put_byte, lzw.clear_code);
    reset_table();
    lzw.table_was_reset = true;
  }
  return value;
}

// One stretch of the encoding: from a table reset (or the start) to the
// next reset, or to the last pixel.
struct Stretch {
  bool pixels_done;
  unsigned pixels;  // taken from the source
  unsigned misses;  // steps that did not go on through the first child
};

// Encodes one stretch. Clip art's strings mostly go on through the first
// child, which a branch predicts well; on noise the branch guesses wrong at
// every other pixel, and picking between the two children with no branch is
// faster, though then each step waits for both children's loads.
template <bool PICK_WITHOUT_BRANCH>
Stretch encode_stretch(LzwNode* table, size_t& prefix, int16_t (*next_pixel)(), void (*put_byte)(uint16_t)) {
  Stretch stretch = {false, 0, 0};
  lzw.table_was_reset = false;
  int16_t pixel;
  while ((pixel = next_pixel()) >= 0) {
    ++stretch.pixels;
    const uint8_t value = static_cast<uint8_t>(pixel);
    const size_t first = table[prefix].first_child;
    if (PICK_WITHOUT_BRANCH) {
      if (first != NO_CODE) {
        const size_t sibling = table[first].next_sibling;
        const size_t take_first = size_t{0} - (table[first].suffix == value);  // all ones or zero
        stretch.misses += static_cast<unsigned>(1 + take_first);
        const size_t node = sibling ^ ((first ^ sibling) & take_first);
        if (__builtin_expect(node != NO_CODE && table[node].suffix == value, 1)) {
          prefix = node;
          continue;
        }
      } else {
        ++stretch.misses;
      }
    } else {
      if (__builtin_expect(first != NO_CODE && table[first].suffix == value, 1)) {
        prefix = first;
        continue;
      }
      ++stretch.misses;
    }
    prefix = step_off_first_child(table, prefix, value, put_byte);
    if (lzw.table_was_reset) return stretch;
  }
  stretch.pixels_done = true;
  return stretch;
}

}  // namespace

int16_t lzw_encode(int16_t min_code_size, int16_t (*next_pixel)(), void (*put_byte)(uint16_t)) {
  lzw = LzwEncoder{};
  lzw.table = static_cast<LzwNode*>(malloc(TABLE_SIZE * sizeof(LzwNode)));
  if (lzw.table == nullptr) return LZW_NO_TABLE;
  if (min_code_size < 2 || min_code_size > 8) {
    free(lzw.table);
    lzw.table = nullptr;
    return LZW_BAD_CODE_SIZE;
  }
  lzw.root_count = 1u << min_code_size;
  reset_table();
  emit_code(put_byte, lzw.clear_code);

  int16_t pixel = next_pixel();
  if (pixel < 0) {  // no pixels: the waiting clear code is dropped, nothing is handed over
    free(lzw.table);
    lzw.table = nullptr;
    return 0;
  }
  LzwNode* const table = lzw.table;  // a local: the calls in the loop cannot move it
  size_t prefix = static_cast<uint8_t>(pixel);
  // Each stretch picks its way by how often the one before left the first
  // child: noise does so at over half its steps, clip art at under a tenth.
  bool pick_without_branch = false;
  for (;;) {
    const Stretch stretch = pick_without_branch ? encode_stretch<true>(table, prefix, next_pixel, put_byte)
                                                : encode_stretch<false>(table, prefix, next_pixel, put_byte);
    if (stretch.pixels_done) break;
    pick_without_branch = stretch.misses > stretch.pixels / 4;
  }
  emit_code(put_byte, static_cast<unsigned>(prefix));
  emit_code(put_byte, lzw.end_code);
  flush_bits(put_byte);
  free(lzw.table);
  lzw.table = nullptr;
  return 0;
}
