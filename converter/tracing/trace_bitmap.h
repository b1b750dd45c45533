// The tracer's picture: one bit a pixel, 1 for the colour traced, rows of
// 64-bit words with pixel x at bit x % 64 of word x / 64.
#pragma once

#include <cstddef>
#include <cstdint>

struct TraceBitmap {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t words_per_row = 0;
  uint64_t* words = nullptr;  // height * words_per_row, the bits beyond the width 0
};

// Allocates a cleared bitmap. Returns false when there is no memory.
bool trace_bitmap_allocate(TraceBitmap& bitmap, uint32_t width, uint32_t height);
bool trace_bitmap_copy(TraceBitmap& copy, const TraceBitmap& bitmap);
void trace_bitmap_release(TraceBitmap& bitmap);

inline uint64_t* trace_bitmap_row(const TraceBitmap& bitmap, uint32_t y) {
  return bitmap.words + size_t{y} * bitmap.words_per_row;
}

// The pixel at (x, y); outside the picture every pixel is 0.
inline bool trace_bitmap_get(const TraceBitmap& bitmap, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= int64_t{bitmap.width} || y >= int64_t{bitmap.height}) return false;
  const uint64_t word = trace_bitmap_row(bitmap, uint32_t(y))[size_t(x) / 64];
  return ((word >> (uint64_t(x) % 64)) & 1u) != 0;
}

// Stores one row given as bytes with the leftmost pixel in the top bit
// (PBM's and ART's order), `one_bits` saying whether a 1 in those bytes is
// the colour traced.
void trace_bitmap_set_row(TraceBitmap& bitmap, uint32_t y, const uint8_t* bytes, bool one_bits);

// Inverts the pixels x0 .. x1 - 1 of row y.
void trace_bitmap_flip_span(TraceBitmap& bitmap, uint32_t y, uint32_t x0, uint32_t x1);
