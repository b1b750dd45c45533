// GEM IMG: header fields, scanline items and wide rows.
#include <gtest/gtest.h>

#include "converter/writers/img_writer.h"
#include "tests/support/writer_runner.h"

namespace {

// A picture of no rows leaves just the 16-byte header of big-endian words; 72 gives 353 microns,
// 01 61.
TEST(ImgFile, HeaderExample) {
  WriterRun run = run_writer(FORMAT_IMG, art_file(10, 0, {}), false, 72, 72);
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(to_hex(run.output), "00 01 00 08 00 01 00 02 01 61 01 61 00 0A 00 00");
}

TEST(ImgFile, PixelSizes) {
  const struct {
    // The size is 25400 / density rounded to nearest: 25400 / 72 = 352.8 gives 353, 50800 gives
    // exactly 0.5 and rounds up to 1, 50801 falls to 0. Density 0 yields 0 too.
    uint16_t density, microns;
  } cases[] = {
      {72, 353}, {300, 85}, {150, 169}, {1, 25400}, {50800, 1}, {50801, 0}, {65535, 0}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(img_pixel_microns(c.density), c.microns) << c.density;
}

TEST(ImgFile, Scanlines) {
  const Bytes art = art_file(10, 1, hex("0F FF"));
  WriterRun normal = run_writer(FORMAT_IMG, art);
  EXPECT_EQ(to_hex(Bytes(normal.output.begin() + 16, normal.output.end())), "80 02 F0 00");
  WriterRun reverse = run_writer(FORMAT_IMG, art, true);
  EXPECT_EQ(to_hex(Bytes(reverse.output.begin() + 16, reverse.output.end())), "80 02 0F FF");
  // Rows of 20 pixels take 3 bytes, so each row's fourth source byte (77, 88) is filler and is
  // dropped. F0 inverts to 0F, but only its top four bits lie within the width, hence 00.
  WriterRun odd = run_writer(FORMAT_IMG, art_file(20, 2, hex("00 FF 0F 77 FF 00 F0 88")));
  EXPECT_EQ(to_hex(Bytes(odd.output.begin() + 16, odd.output.end())), "80 03 FF 00 F0 80 03 00 FF 00");
}

TEST(ImgFile, PixelSizesFollowEachDensity) {
  WriterRun run = run_writer(FORMAT_IMG, art_file(10, 1, hex("0F FF")), false, 300, 150);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 8, run.output.begin() + 12)), "00 55 00 A9");
}

// Each 2-byte row costs 4 bytes with its 80 and count: 16 + 100 * 4 = 416. A row of 255 bytes is
// the longest that one count byte can hold.
TEST(ImgFile, RowLengths) {
  WriterRun run = run_writer(FORMAT_IMG, art_file(16, 100, Bytes(200, 0xAA)));
  EXPECT_EQ(run.output.size(), 416u);
  run = run_writer(FORMAT_IMG, art_file(255 * 8, 1, Bytes(256, 0x00)));
  ASSERT_EQ(run.output.size(), 16u + 257);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 16, run.output.begin() + 18)), "80 FF");
}

TEST(ImgFile, WideRowsBecomeSeveralItems) {
  // 2041 pixels: 256 bytes, stored as an item of 255 and one of 1.
  Bytes data = concat({repeat(0x00, 255), hex("7F"), hex("00 00")});
  // Cuts the 258 bytes to one row, ending in 7F, whose inverse is the final 80.
  data.resize(256);
  WriterRun run = run_writer(FORMAT_IMG, art_file(2041, 1, data));
  ASSERT_EQ(run.trailer_result, 1);
  ASSERT_EQ(run.output.size(), 16u + 2 + 255 + 2 + 1);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 16, run.output.begin() + 18)), "80 FF");
  EXPECT_EQ(to_hex(Bytes(run.output.end() - 3, run.output.end())), "80 01 80");
  // 8192 bytes: 32 full items and one of 32.
  run = run_writer(FORMAT_IMG, art_file(65535, 1, Bytes(8192, 0xFF)));
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(run.output.size(), 16u + 32 * 257 + 2 + 32);
}

}  // namespace
