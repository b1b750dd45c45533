#include "converter/writers/lzw_encoder.h"

#include <cstdlib>

namespace {

constexpr unsigned TABLE_SIZE = 4096;
constexpr uint16_t NO_CODE = 0xFFFF;
constexpr unsigned MAX_WIDTH = 12;

// State of the one encoding in progress.
LzwNode* table = nullptr;
uint16_t clear_code = 0;
uint16_t end_code = 0;
uint16_t next_code = 0;
unsigned width = 0;
unsigned width_limit = 0;  // 2^width
uint32_t accumulator = 0;
unsigned waiting_bits = 0;
void (*emit_byte)(uint16_t) = nullptr;
unsigned root_count = 0;

void reset_table() {
  clear_code = static_cast<uint16_t>(root_count);
  end_code = static_cast<uint16_t>(clear_code + 1);
  next_code = static_cast<uint16_t>(clear_code + 2);
  width = 0;
  while ((1u << width) < root_count) ++width;
  width += 1;
  width_limit = 1u << width;
  // Only the roots: every search starts there, so older entries are unreachable.
  for (unsigned code = 0; code < root_count; ++code) table[code].first_child = NO_CODE;
}

// Bytes leave only when a later code needs the room, or at the final flush.
void emit_code(unsigned code) {
  while (waiting_bits >= 8) {
    emit_byte(static_cast<uint16_t>(accumulator & 0xFF));
    accumulator >>= 8;
    waiting_bits -= 8;
  }
  accumulator |= uint32_t{code} << waiting_bits;
  waiting_bits += width;
}

void flush_bits() {
  while (waiting_bits > 0) {
    emit_byte(static_cast<uint16_t>(accumulator & 0xFF));
    accumulator >>= 8;
    waiting_bits = waiting_bits > 8 ? waiting_bits - 8 : 0;
  }
}

}  // namespace

int16_t lzw_encode(int16_t min_code_size, int16_t (*next_pixel)(), void (*put_byte)(uint16_t)) {
  table = static_cast<LzwNode*>(malloc(TABLE_SIZE * sizeof(LzwNode)));
  if (table == nullptr) return LZW_NO_TABLE;
  if (min_code_size < 2 || min_code_size > 8) {
    free(table);
    table = nullptr;
    return LZW_BAD_CODE_SIZE;
  }
  emit_byte = put_byte;
  root_count = 1u << min_code_size;
  accumulator = 0;
  waiting_bits = 0;
  reset_table();
  emit_code(clear_code);

  int16_t pixel = next_pixel();
  if (pixel < 0) {  // no pixels: the waiting clear code is dropped, nothing is handed over
    free(table);
    table = nullptr;
    return 0;
  }
  uint16_t prefix = static_cast<uint8_t>(pixel);
  while ((pixel = next_pixel()) >= 0) {
    const uint8_t value = static_cast<uint8_t>(pixel);
    // With one-bit pixels a node has at most two children: the walk is short.
    uint16_t node = table[prefix].first_child;
    uint16_t last = NO_CODE;
    while (node != NO_CODE && table[node].suffix != value) {
      last = node;
      node = table[node].next_sibling;
    }
    if (node != NO_CODE) {
      prefix = node;
      continue;
    }
    const unsigned added = next_code;
    if (added < TABLE_SIZE) {
      if (last == NO_CODE)
        table[prefix].first_child = static_cast<uint16_t>(added);
      else
        table[last].next_sibling = static_cast<uint16_t>(added);
      table[added].first_child = NO_CODE;
      table[added].next_sibling = NO_CODE;
      table[added].suffix = value;
      next_code = static_cast<uint16_t>(added + 1);
    }
    emit_code(prefix);
    prefix = value;
    if (added < width_limit) continue;
    // The width grows only after the code emitted in the step that added 2^width.
    if (width < MAX_WIDTH) {
      ++width;
      width_limit <<= 1;
    } else {
      emit_code(clear_code);
      reset_table();
    }
  }
  emit_code(prefix);
  emit_code(end_code);
  flush_bits();
  free(table);
  table = nullptr;
  return 0;
}
