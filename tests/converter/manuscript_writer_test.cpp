// Lotus Manuscript BIT and RLE: headers, plain rows and the run coder.
#include <gtest/gtest.h>

#include <random>

#include "converter/writers/manuscript_writer.h"
#include "tests/support/format_decoders.h"
#include "tests/support/writer_runner.h"

namespace {

Bytes runs(const Bytes& row, int flip = 0) {
  Bytes out(8 * row.size() + 8, 0xEE);
  out.resize(manuscript_row_runs(row.data(), row.size(), flip, out.data()));
  return out;
}

Bytes bits(std::initializer_list<std::pair<int, int>> stretches) {
  // (colour, count) stretches packed MSB first.
  Bytes bytes;
  int n = 0;
  for (auto [colour, count] : stretches)
    for (int i = 0; i < count; ++i, ++n) {
      if (n % 8 == 0) bytes.push_back(0);
      if (colour) bytes.back() = static_cast<uint8_t>(bytes.back() | (0x80 >> (n % 8)));
    }
  return bytes;
}

TEST(ManuscriptRle, Runs) {
  const struct {
    Bytes row;
    const char* runs;
  } cases[] = {
      {repeat(0x00, 16), "00"},
      {repeat(0xFF, 16), "80"},
      {repeat(0x00, 17), "00 08"},
      {repeat(0xFF, 38), "80 80 B0"},
      {hex("AA"), "81 01 81 01 81 01 81 01"},
      {hex("81 01"), "81 06 81 07 81"},
      {hex("FF 00"), "88 08"},
      {hex("F0 00"), "84 0C"},
      {bits({{1, 127}, {0, 9}}), "FF 09"},
      {bits({{1, 129}, {0, 7}}), "80 81 07"},
      {bits({{1, 128}, {0, 8}}), "80 08"},     // a stretch of 128 ended by a byte of the other colour
      {bits({{1, 135}, {0, 1}}), "80 87 01"},  // and by a byte whose first pixels join it
      {bits({{1, 120}, {0, 8}, {1, 8}}), "F8 08 88"},
      // 125 pixels carried into a byte whose first pixels join them: to 127, 128 and 129
      {bits({{0, 3}, {1, 127}, {0, 6}}), "03 FF 06"},
      {bits({{0, 3}, {1, 128}, {0, 5}}), "03 80 05"},
      {bits({{0, 3}, {1, 129}, {0, 4}}), "03 80 81 04"},
      {bits({{0, 3}, {1, 250}, {0, 3}}), "03 80 FA 03"},
  };
  for (bool portable : {false, true}) {
    const CoderPath path(portable);
    for (const auto& c : cases) EXPECT_EQ(to_hex(runs(c.row)), c.runs) << portable << to_hex(c.row);
    EXPECT_EQ(to_hex(runs(hex("F0 00"), 1)), "04 8C");
  }
}

TEST(ManuscriptRle, MatchesThePixelByPixelCoding) {
  std::mt19937 random(9);
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes row(1 + random() % 90);
    for (uint8_t& b : row) {
      const unsigned kind = random() % 4;  // long stretches of 00 and FF, and mixed bytes
      b = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(random());
    }
    const int flip = trial % 2;
    const CoderPath path(trial % 4 >= 2);  // half the rows on the portable path
    ASSERT_EQ(to_hex(runs(row, flip)), to_hex(manuscript_runs_pixel_by_pixel(row, flip))) << to_hex(row);
  }
  // Stretches of 00 or FF long enough to end near 128 pixels and beyond.
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes row;
    while (row.size() < 200) {
      const unsigned kind = static_cast<unsigned>(random() % 3);
      if (kind == 2) {
        row.push_back(static_cast<uint8_t>(random()));
      } else {
        row.insert(row.end(), 10 + random() % 30, kind == 0 ? 0x00 : 0xFF);
      }
    }
    const int flip = trial % 2;
    const CoderPath path(trial % 4 >= 2);  // half the rows on the portable path
    ASSERT_EQ(to_hex(runs(row, flip)), to_hex(manuscript_runs_pixel_by_pixel(row, flip))) << to_hex(row);
  }
  // Long rows of mostly mixed bytes, as noise is: blocks of 64 with none, one,
  // two or a few bytes of 00 or FF, and now and then a stretch across blocks.
  for (int trial = 0; trial < 1000; ++trial) {
    Bytes row;
    const size_t length = 1 + random() % 700;
    const unsigned plain_in = 8 + static_cast<unsigned>(random() % 200);
    while (row.size() < length) {
      const unsigned kind = static_cast<unsigned>(random() % plain_in);
      const size_t count = kind < 2 ? (random() % 8 == 0 ? 1 + random() % 150 : 1) : 1;
      row.insert(row.end(), count, kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(random()));
    }
    row.resize(length);
    const int flip = trial % 2;
    const CoderPath path(trial % 4 >= 2);  // half the rows on the portable path
    ASSERT_EQ(to_hex(runs(row, flip)), to_hex(manuscript_runs_pixel_by_pixel(row, flip))) << to_hex(row);
  }
}

// The first two pictures have height 0, a corner of the writers alone: the
// program refuses such a picture as error 202.
TEST(ManuscriptFile, Headers) {
  WriterRun bit = run_writer(FORMAT_BIT, art_file(10, 0, {}));
  WriterRun rle = run_writer(FORMAT_RLE, art_file(10, 0, {}));
  ASSERT_EQ(bit.trailer_result, 1);
  ASSERT_EQ(rle.trailer_result, 1);
  EXPECT_EQ(to_hex(bit.output), "42 48 00 48 00 00 00 02 00");
  EXPECT_EQ(to_hex(rle.output), "52 48 00 48 00 00 00 02 00");
  bit = run_writer(FORMAT_BIT, art_file(10, 3, Bytes(6, 0xFF)), false, 300, 150);
  EXPECT_EQ(to_hex(Bytes(bit.output.begin(), bit.output.begin() + 9)), "42 2C 01 96 00 03 00 02 00");
}

TEST(ManuscriptFile, RowsBothWays) {
  const Bytes art = art_file(10, 1, hex("0F FF"));
  const struct {
    OutputFormat format;
    bool reverse;
    const char* rows;
  } cases[] = {
      {FORMAT_BIT, false, "F0 00"},
      {FORMAT_BIT, true, "0F FF"},
      {FORMAT_RLE, false, "84 0C"},
      {FORMAT_RLE, true, "04 8C"},
  };
  for (const auto& c : cases) {
    WriterRun run = run_writer(c.format, art, c.reverse);
    ASSERT_EQ(run.trailer_result, 1);
    EXPECT_EQ(to_hex(Bytes(run.output.begin() + 9, run.output.end())), c.rows);
  }
  // Odd row lengths: the filler is skipped, the BIT row stays 3 bytes.
  WriterRun run = run_writer(FORMAT_BIT, art_file(24, 2, hex("00 FF 0F 99 FF 00 F0 88")));
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 9, run.output.end())), "FF 00 F0 00 FF 0F");
}

TEST(ManuscriptFile, TruncatedPictureFails) {
  WriterRun run = run_writer(FORMAT_RLE, art_file(16, 2, hex("00 00 FF")));
  EXPECT_EQ(run.image_result, 0);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 9, run.output.end())), "90");  // the first row, 16 black pixels
}

}  // namespace
