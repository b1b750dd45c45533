// The thumbnail's size and its block averages, on rows small enough to
// work out by hand.
#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "thumbnailer/block_average.h"

namespace {

TEST(ThumbnailSize, FitsKeepingTheAspect) {
  const struct {
    uint32_t width, height, size, expected_width, expected_height;
  } cases[] = {
      {1, 1, 256, 1, 1},         {8, 8, 256, 8, 8},         {256, 100, 256, 256, 100},  // fits: kept
      {300, 200, 256, 256, 171}, {200, 300, 256, 171, 256}, {4000, 4000, 256, 256, 256},
      {65535, 16, 256, 256, 1},  {16, 65535, 128, 1, 128},  {65535, 65535, 1, 1, 1},
      {257, 1, 256, 256, 1},     {3, 2, 2, 2, 1},  // 1.33 rounds down
      {5, 2, 4, 4, 2},                             // 1.6 rounds up
  };
  for (const auto& c : cases) {
    const ThumbnailSize size = thumbnail_size(c.width, c.height, c.size);
    EXPECT_EQ(size.width, c.expected_width) << c.width << "x" << c.height << " in " << c.size;
    EXPECT_EQ(size.height, c.expected_height) << c.width << "x" << c.height << " in " << c.size;
  }
}

// Feeds the rows and collects every thumbnail row that completes.
std::vector<Bytes> thumbnail_rows(const std::vector<Bytes>& rows, uint32_t width, ThumbnailSize size) {
  BlockAverage average;
  block_average_begin(average, width, static_cast<uint32_t>(rows.size()), size);
  std::vector<Bytes> out;
  Bytes grey(size.width);
  for (const Bytes& row : rows)
    if (block_average_row(average, row.data(), grey.data())) out.push_back(grey);
  return out;
}

TEST(BlockAverage, MeansOfBlocksAcrossByteEdges) {
  // 12 pixels by 2 rows into 3 by 1: blocks of 4 columns and both rows.
  // Row 0: 1111 0000 1010; row 1: 1100 0000 0000 (1 black).
  const std::vector<Bytes> rows = {hex("F0 A0"), hex("C0 00")};
  const std::vector<Bytes> out = thumbnail_rows(rows, 12, {3, 1});
  ASSERT_EQ(out.size(), 1u);
  // Whites: 2 of 8 (64 rounded from 63.75), 8 of 8, 6 of 8 (191.25).
  EXPECT_EQ(to_hex(out[0]), "40 FF BF");
}

TEST(BlockAverage, UnevenBlocksCoverEveryPixelOnce) {
  // 10 columns into 3: blocks 0-2, 3-5, 6-9; 3 rows into 2: rows 0, then 1-2.
  const std::vector<Bytes> rows = {hex("FF C0"), hex("00 00"), hex("03 C0")};
  const std::vector<Bytes> out = thumbnail_rows(rows, 10, {3, 2});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(to_hex(out[0]), "00 00 00");
  // Row block 1-2: 0 of 6 black, 0 of 6 black, then columns 6-9: row 2 has 6, 7, 8, 9 black: 4 of 8.
  EXPECT_EQ(to_hex(out[1]), "FF FF 80");
}

TEST(BlockAverage, APictureThatFitsIsItsOwnPixels) {
  const std::vector<Bytes> rows = {hex("A0"), hex("50")};  // 3 pixels wide
  const std::vector<Bytes> out = thumbnail_rows(rows, 3, {3, 2});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(to_hex(out[0]), "00 FF 00");
  EXPECT_EQ(to_hex(out[1]), "FF 00 FF");
}

}  // namespace
