#include "converter/tracing/trace_bitmap.h"

#include <cstdlib>
#include <cstring>

namespace {

// The bits of one byte in the opposite order: a byte's top bit is its
// leftmost pixel, a word's lowest bit is.
uint8_t reversed_bits(uint8_t byte) {
  uint8_t reversed = 0;
  for (int bit = 0; bit < 8; ++bit) reversed = uint8_t(reversed | (((byte >> bit) & 1u) << (7 - bit)));
  return reversed;
}

// All bits from bit `from` up, in a word.
uint64_t bits_from(uint32_t from) { return from >= 64 ? 0 : ~uint64_t{0} << from; }

}  // namespace

bool trace_bitmap_allocate(TraceBitmap& bitmap, uint32_t width, uint32_t height) {
  bitmap.width = width;
  bitmap.height = height;
  bitmap.words_per_row = (size_t{width} + 63) / 64;
  const size_t words = bitmap.words_per_row * height;
  bitmap.words = static_cast<uint64_t*>(calloc(words > 0 ? words : 1, sizeof(uint64_t)));
  return bitmap.words != nullptr;
}

bool trace_bitmap_copy(TraceBitmap& copy, const TraceBitmap& bitmap) {
  if (!trace_bitmap_allocate(copy, bitmap.width, bitmap.height)) return false;
  memcpy(copy.words, bitmap.words, bitmap.words_per_row * bitmap.height * sizeof(uint64_t));
  return true;
}

void trace_bitmap_release(TraceBitmap& bitmap) {
  free(bitmap.words);
  bitmap = TraceBitmap{};
}

void trace_bitmap_set_row(TraceBitmap& bitmap, uint32_t y, const uint8_t* bytes, bool one_bits) {
  static uint8_t reverse[256];
  static bool reverse_ready = false;
  if (!reverse_ready) {
    for (unsigned byte = 0; byte < 256; ++byte) reverse[byte] = reversed_bits(uint8_t(byte));
    reverse_ready = true;
  }
  uint64_t* row = trace_bitmap_row(bitmap, y);
  const size_t byte_count = (size_t{bitmap.width} + 7) / 8;
  const uint8_t flip = one_bits ? 0x00 : 0xFF;
  for (size_t word = 0; word < bitmap.words_per_row; ++word) {
    uint64_t bits = 0;
    for (size_t b = 0; b < 8 && word * 8 + b < byte_count; ++b)
      bits |= uint64_t{reverse[uint8_t(bytes[word * 8 + b] ^ flip)]} << (8 * b);
    row[word] = bits;
  }
  const uint32_t tail = bitmap.width % 64;
  if (tail != 0) row[bitmap.words_per_row - 1] &= ~bits_from(tail);
}

void trace_bitmap_flip_span(TraceBitmap& bitmap, uint32_t y, uint32_t x0, uint32_t x1) {
  if (x0 >= x1) return;
  uint64_t* row = trace_bitmap_row(bitmap, y);
  const size_t first = x0 / 64, last = (x1 - 1) / 64;
  const uint64_t head = bits_from(x0 % 64), end = ~bits_from((x1 - 1) % 64 + 1);
  if (first == last) {
    row[first] ^= head & end;
    return;
  }
  row[first] ^= head;
  for (size_t word = first + 1; word < last; ++word) row[word] = ~row[word];
  row[last] ^= end;
}
