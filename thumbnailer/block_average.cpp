/*
 * Shrinks a 1-bit picture to grey by counting the black pixels of each block. block_average_begin
 * fixes the column edges and clears the counters; block_average_row then takes each picture row
 * once, top to bottom, and turns the counters into grey levels when a block row is full. The
 * thumbnail must not exceed the picture in either direction, which thumbnail_size ensures for a
 * picture with pixels, or some blocks would be empty.
 */
#include "thumbnailer/block_average.h"

namespace {

// Set bits of each byte value.
struct BitCounts {
  uint8_t of[256];
  BitCounts() {
    // Ascending order matters: of[b >> 1] must be filled before of[b] uses it, as in of[6] = 0 +
    // of[3] = 2.
    for (unsigned b = 0; b < 256; ++b) of[b] = static_cast<uint8_t>((b & 1u) + (b >> 1 ? of[b >> 1] : 0u));
  }
};
const BitCounts BITS;

// Black pixels from column `from` up to, not including, `to` (from < to).
uint32_t black_between(const uint8_t* row, uint32_t from, uint32_t to) {
  // For columns 3 up to 13, head 0x1F keeps 5 bits of byte 0 and tail 0xF8 keeps 5 bits of byte 1.
  const uint32_t first = from >> 3, last = (to - 1) >> 3;
  const uint8_t head = static_cast<uint8_t>(0xFFu >> (from & 7));              // bits from `from` on
  const uint8_t tail = static_cast<uint8_t>(0xFF00u >> (((to - 1) & 7) + 1));  // bits up to `to`
  if (first == last) return BITS.of[row[first] & head & tail];
  uint32_t count = BITS.of[row[first] & head] + BITS.of[row[last] & tail];
  for (uint32_t i = first + 1; i < last; ++i) count += BITS.of[row[i]];
  return count;
}

uint32_t block_start(uint32_t index, uint32_t picture, uint32_t thumbnail) {
  // 10 columns into 4 give the edges 0, 2, 5, 7, 10; the product can pass 32 bits.
  return static_cast<uint32_t>(uint64_t{index} * picture / thumbnail);
}

}  // namespace

ThumbnailSize thumbnail_size(uint32_t width, uint32_t height, uint32_t size) {
  if (width <= size && height <= size) return {width, height};
  const auto scaled = [&](uint32_t side, uint32_t longest) {
    // Adding half the divisor rounds to nearest; 1000 by 1 at size 256 gives 1512 / 2000 = 0,
    // raised to 1.
    const uint64_t exact = (uint64_t{side} * size * 2 + longest) / (uint64_t{longest} * 2);
    return static_cast<uint32_t>(exact > 0 ? exact : 1);
  };
  if (width >= height) return {size, scaled(height, width)};
  return {scaled(width, height), size};
}

void block_average_begin(BlockAverage& average, uint32_t width, uint32_t height, ThumbnailSize thumbnail) {
  average.picture_width = width;
  average.picture_height = height;
  average.thumbnail = thumbnail;
  average.column_starts.resize(thumbnail.width + 1u);
  for (uint32_t j = 0; j <= thumbnail.width; ++j) average.column_starts[j] = block_start(j, width, thumbnail.width);
  average.black_counts.assign(thumbnail.width, 0);
  average.picture_row = 0;
  average.thumbnail_row = 0;
}

bool block_average_row(BlockAverage& average, const uint8_t* row, uint8_t* grey) {
  const uint32_t w = average.thumbnail.width, h = average.thumbnail.height;
  for (uint32_t j = 0; j < w; ++j)
    average.black_counts[j] += black_between(row, average.column_starts[j], average.column_starts[j + 1]);
  ++average.picture_row;
  const uint32_t row_end = block_start(average.thumbnail_row + 1, average.picture_height, h);
  if (average.picture_row < row_end) return false;
  const uint64_t rows = row_end - block_start(average.thumbnail_row, average.picture_height, h);
  for (uint32_t j = 0; j < w; ++j) {
    const uint64_t area = rows * (average.column_starts[j + 1] - average.column_starts[j]);
    const uint64_t white = area - average.black_counts[j];
    // Rounded to nearest: 1 white pixel in an area of 4 gives (510 + 4) / 8 = 64.
    grey[j] = static_cast<uint8_t>((white * 255 * 2 + area) / (area * 2));
    average.black_counts[j] = 0;
  }
  ++average.thumbnail_row;
  return true;
}
