// The ART row fetch: row lengths, edge masks, filler bytes and the flags.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "converter/art_source.h"
#include "tests/support/test_files.h"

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
  errno = EINVAL;
  EXPECT_FALSE(art_fetch_row(in, row.data(), layout, {false, true, false}));
  EXPECT_EQ(errno, 0);  // a short file is no system error
  fclose(in);
}

}  // namespace
