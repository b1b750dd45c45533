// A picture made small by averaging: each thumbnail pixel is the mean grey
// of the block of picture pixels it covers, fed one picture row at a time,
// so that no picture is ever held whole.
#pragma once

#include <cstdint>
#include <vector>

struct ThumbnailSize {
  uint32_t width;
  uint32_t height;
};

// The size that fits `size` by `size`, keeping the picture's aspect to the
// nearest pixel (at least 1). A picture that fits already keeps its size:
// nothing is enlarged.
ThumbnailSize thumbnail_size(uint32_t width, uint32_t height, uint32_t size);

// Thumbnail column j covers picture columns j * W / w to (j + 1) * W / w - 1
// (W and w the two widths), and rows likewise: blocks of whole pixels that
// differ by at most one in size, every pixel in exactly one block.
struct BlockAverage {
  uint32_t picture_width;
  uint32_t picture_height;
  ThumbnailSize thumbnail;
  std::vector<uint32_t> column_starts;  // thumbnail.width + 1 picture columns
  std::vector<uint64_t> black_counts;   // of the block row being summed
  uint32_t picture_row;                 // rows taken so far
  uint32_t thumbnail_row;               // the block row being summed
};

void block_average_begin(BlockAverage& average, uint32_t width, uint32_t height, ThumbnailSize thumbnail);

// Takes the next picture row (1 bit a pixel, 1 black, the most significant
// bit leftmost). Returns true when it completes a thumbnail row, whose
// thumbnail.width grey levels (0 black, 255 white, rounded) it puts in `grey`.
bool block_average_row(BlockAverage& average, const uint8_t* row, uint8_t* grey);
