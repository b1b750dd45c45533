// The ART row fetch: row lengths, edge masks, filler bytes and the flags.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "converter/art_source.h"
#include "converter/writers/write_all.h"
#include "tests/support/test_files.h"
#include "tests/support/writer_runner.h"

namespace {

TEST(ArtRowLayout, LengthsAndMasks) {
  const struct {
    uint16_t width;
    uint16_t length;
    uint8_t mask;
    bool pad;
  } cases[] = {
      {1, 1, 0x80, true},         {2, 1, 0xC0, true},         {7, 1, 0xFE, true},  {8, 1, 0xFF, true},
      {10, 2, 0xC0, false},       {16, 2, 0xFF, false},       {20, 3, 0xF0, true}, {65528, 8191, 0xFF, true},
      {65529, 8192, 0x80, false}, {65535, 8192, 0xFE, false},
  };
  for (const auto& c : cases) {
    ArtRowLayout layout = art_row_layout(c.width, 1);
    EXPECT_EQ(layout.row_length, c.length) << c.width;
    EXPECT_EQ(layout.edge_mask, c.mask) << c.width;
    EXPECT_EQ(layout.pad_byte, c.pad) << c.width;
  }
  EXPECT_FALSE(art_row_layout(20, 0).pad_byte);
}

TEST(ArtHeader, Fields) {
  ArtHeader header = {{0, 0, 0x40, 0x9C, 0xAA, 0xBB, 0x03, 0x00}};
  EXPECT_TRUE(art_header_is_valid(header));
  EXPECT_EQ(art_width(header), 40000);
  EXPECT_EQ(art_height(header), 3);
  header.bytes[1] = 1;
  EXPECT_FALSE(art_header_is_valid(header));
  header.bytes[1] = 0;
  header.bytes[0] = 0x80;
  EXPECT_FALSE(art_header_is_valid(header));
}

FILE* stream_of(const Bytes& bytes) {
  FILE* f = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

TEST(ArtFetch, FlagsInOrder) {
  // Width 10 stored as 0F 3F: invert, mask the six unused bits, invert again.
  const struct {
    bool invert_input, mask, invert_after;
    const char* row;
  } cases[] = {
      {true, true, false, "F0 C0"},  {true, true, true, "0F 3F"},   {true, false, false, "F0 C0"},
      {false, true, false, "0F 00"}, {false, false, true, "F0 C0"}, {false, false, false, "0F 3F"},
  };
  for (const auto& c : cases) {
    FILE* in = stream_of(hex("0F 3F"));
    Bytes row(2);
    ASSERT_TRUE(art_fetch_row(in, row.data(), art_row_layout(10, 1), {c.invert_input, c.mask, c.invert_after}));
    EXPECT_EQ(to_hex(row), c.row);
    fclose(in);
  }
}

TEST(ArtFetch, FillerAndEndOfFile) {
  // Width 20: the fourth byte is skipped whatever it holds; the last filler may be missing.
  FILE* in = stream_of(hex("11 22 30 99 44 55 60"));
  const ArtRowLayout layout = art_row_layout(20, 1);
  Bytes row(3);
  ASSERT_TRUE(art_fetch_row(in, row.data(), layout, {false, true, false}));
  EXPECT_EQ(to_hex(row), "11 22 30");
  ASSERT_TRUE(art_fetch_row(in, row.data(), layout, {false, true, false}));
  EXPECT_EQ(to_hex(row), "44 55 60");
  stage_failure_clear();
  errno = EINVAL;
  EXPECT_FALSE(art_fetch_row(in, row.data(), layout, {false, true, false}));
  EXPECT_EQ(stage_failure.kind, FailureKind::Read);
  EXPECT_EQ(stage_failure.code, 0);  // a short file is no system error
  fclose(in);
}

// The converter always passes both row flags as 1, but they are every
// writer's contract: rows stored without their even padding (flag 0) or
// with 1 as black (flag 0) must give the very file the ART rows give.
TEST(ArtFetch, EveryWriterKeepsTheRowFlags) {
  const uint16_t width = 21, height = 5;  // odd, asymmetric, rows of 3 bytes and a filler
  Bytes rows;                             // as ART stores them: padded, 0 black
  for (uint16_t y = 0; y < height; ++y)
    rows.insert(rows.end(), {static_cast<uint8_t>(0xF0 >> y), static_cast<uint8_t>(0x3C + y), 0xFF, 0x00});
  Bytes plain, inverted, plain_inverted;  // without the filler, and with every bit inverted
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto b = static_cast<uint8_t>(~rows[i]);
    inverted.push_back(b);
    if (i % 4 == 3) continue;
    plain.push_back(rows[i]);
    plain_inverted.push_back(b);
  }
  const struct {
    Bytes data;
    RowFlags flags;
  } stored[] = {{plain, {0, 1}}, {inverted, {1, 0}}, {plain_inverted, {0, 0}}};
  for (OutputFormat format :
       {FORMAT_WPG, FORMAT_TIFF, FORMAT_BIT, FORMAT_RLE, FORMAT_IMG, FORMAT_GIF, FORMAT_PCX, FORMAT_PNG})
    for (bool reverse : {false, true}) {
      const WriterRun expected = run_writer(format, art_file(width, height, rows), reverse);
      ASSERT_EQ(expected.trailer_result, 1) << format;
      for (const auto& s : stored) {
        const WriterRun run = run_writer(format, art_file(width, height, s.data), reverse, 72, 72, s.flags);
        EXPECT_EQ(run.trailer_result, 1);
        EXPECT_EQ(to_hex(run.output), to_hex(expected.output))
            << "format " << format << " reverse " << reverse << " flags " << s.flags.even_padded_rows << "/"
            << s.flags.invert_input;
      }
    }
}

}  // namespace
