// TIFF: the directory, the rows and the resolutions.
#include <gtest/gtest.h>

#include "tests/support/worked_examples.h"
#include "tests/support/writer_runner.h"

namespace {

// Reads four bytes, lowest first. Nothing here checks the range, so at + 3 must lie inside b.
uint32_t le32(const Bytes& b, size_t at) {
  // Each byte is widened before its shift: as a promoted int, a byte of 0x80 or more shifted by 24
  // would not fit.
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// The value field of directory entry `index` (0-based).
uint32_t entry_value(const Bytes& file, int index) { return le32(file, 10 + 12 * static_cast<size_t>(index) + 8); }

TEST(TiffFile, TenByTwoExample) {
  WriterRun run = run_writer(FORMAT_TIFF, art_file(10, 2, hex(TIFF_EXAMPLE_ART_ROWS)));
  ASSERT_EQ(run.trailer_result, 1);
  const Bytes& f = run.output;
  // Fatal on a mismatch, because the slices and fixed offsets below index the file unchecked.
  ASSERT_EQ(f.size(), TIFF_EXAMPLE_SIZE);
  EXPECT_EQ(to_hex(Bytes(f.begin(), f.begin() + 22)), TIFF_EXAMPLE_START);
  EXPECT_EQ(to_hex(Bytes(f.end() - 20, f.end())), TIFF_EXAMPLE_END);
  // Ten 12-byte entries from byte 10 and a 4-byte link put the rows at 134. Their 4 bytes lead to
  // the two 8-byte resolutions at 138 and 146.
  const struct {
    uint16_t tag, type;
    uint32_t value;
  } entries[] = {
      {0x00FF, 3, 1},   {0x0100, 3, 10}, {0x0101, 3, 2}, {0x0103, 3, 1},   {0x0106, 3, 0},
      {0x0111, 4, 134}, {0x0116, 4, 2},  {0x0117, 4, 4}, {0x011A, 5, 138}, {0x011B, 5, 146},
  };
  for (int i = 0; i < 10; ++i) {
    const size_t at = 10 + 12 * static_cast<size_t>(i);
    EXPECT_EQ(f[at] | f[at + 1] << 8, entries[i].tag) << i;
    EXPECT_EQ(f[at + 2] | f[at + 3] << 8, entries[i].type) << i;
    EXPECT_EQ(le32(f, at + 4), 1u) << i;
    // A 16-bit value (type 3) is read as 32 bits too, so its two padding bytes must be zero.
    EXPECT_EQ(entry_value(f, i), entries[i].value) << i;
  }
  EXPECT_EQ(le32(f, 130), 0u);  // no next directory
}

TEST(TiffFile, EmptyPicture) {
  WriterRun run = run_writer(FORMAT_TIFF, art_file(10, 0, {}), false, 300, 150);
  ASSERT_EQ(run.trailer_result, 1);
  ASSERT_EQ(run.output.size(), 150u);
  // With no row bytes, the strip and the first resolution share offset 134.
  EXPECT_EQ(entry_value(run.output, 5), 134u);
  EXPECT_EQ(entry_value(run.output, 7), 0u);
  EXPECT_EQ(entry_value(run.output, 8), 134u);
  EXPECT_EQ(entry_value(run.output, 9), 142u);
  EXPECT_EQ(le32(run.output, 134), 300u);
  EXPECT_EQ(le32(run.output, 142), 150u);
}

TEST(TiffFile, ReverseVideoChangesOnlyTheRows) {
  const Bytes art = art_file(20, 1, hex("0F F0 FF 33"));
  WriterRun normal = run_writer(FORMAT_TIFF, art);
  WriterRun reverse = run_writer(FORMAT_TIFF, art, true);
  ASSERT_EQ(normal.output.size(), 153u);  // rows of 3 bytes, without the filler
  // The equal directories include tag 0x0106, so reversal must come from flipped row bits.
  EXPECT_EQ(Bytes(normal.output.begin(), normal.output.begin() + 134),
            Bytes(reverse.output.begin(), reverse.output.begin() + 134));
  EXPECT_EQ(to_hex(Bytes(normal.output.begin() + 134, normal.output.begin() + 137)), "F0 0F 00");
  EXPECT_EQ(to_hex(Bytes(reverse.output.begin() + 134, reverse.output.begin() + 137)), "0F F0 FF");
}

TEST(TiffFile, LargeStripOffsetsAre32Bits) {
  // 2400 x 3000: 900,000 bytes of rows.
  Bytes data(300u * 3000u, 0xFF);
  WriterRun run = run_writer(FORMAT_TIFF, art_file(2400, 3000, data));
  ASSERT_EQ(run.trailer_result, 1);
  // 3000 rows of 300 bytes; the resolutions follow at 134 + 900,000 and 8 bytes later, far past
  // what 16 bits hold.
  EXPECT_EQ(entry_value(run.output, 7), 900000u);
  EXPECT_EQ(entry_value(run.output, 8), 900134u);
  EXPECT_EQ(entry_value(run.output, 9), 900142u);
  EXPECT_EQ(run.output.size(), 900150u);
}

}  // namespace
