// The icon's picture and its file name: the ART of a shape record pixel
// for pixel, what counts as a drawing, and the names made safe.
#include <gtest/gtest.h>

#include "printmaster/icon_picture.h"
#include "tests/support/test_files.h"

namespace {

// A shape record with the head and ink at the given shape pixels.
Bytes shape_with(std::initializer_list<std::pair<int, int>> ink) {
  Bytes record(SHAPE_RECORD_LENGTH, 0);
  record[0] = 0x0B;
  record[1] = 0x34;
  record[2] = 0x58;
  record[3] = 0x7E;  // of unknown use: never read
  for (const auto& [x, y] : ink)
    record[4 + static_cast<size_t>(y) * 11 + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
  record[576] = 0xFF;  // the last byte is no pixel
  return record;
}

bool art_black(const Bytes& art, int x, int y) {
  return ((art[8 + static_cast<size_t>(y) * 22 + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1) == 0;
}

IconNameRecord name_of(const Bytes& bytes) {
  IconNameRecord name;
  for (size_t i = 0; i < NAME_RECORD_LENGTH; ++i) name.bytes[i] = bytes[i];
  return name;
}

TEST(IconArt, EachShapePixelTwoAcrossThreeDown) {
  const std::pair<int, int> ink[] = {{0, 0}, {87, 0}, {0, 51}, {87, 51}, {9, 20}, {40, 7}};
  const Bytes record = shape_with({ink[0], ink[1], ink[2], ink[3], ink[4], ink[5]});
  Bytes art(ICON_ART_SIZE);
  icon_art(record.data(), art.data());
  EXPECT_EQ(to_hex(Bytes(art.begin(), art.begin() + 8)), "00 00 B0 00 00 00 9C 00");  // 176 by 156
  for (int y = 0; y < 156; ++y)
    for (int x = 0; x < 176; ++x) {
      bool expected = false;
      for (const auto& [sx, sy] : ink) expected = expected || (x / 2 == sx && y / 3 == sy);
      ASSERT_EQ(art_black(art, x, y), expected) << x << "," << y;
    }
}

TEST(IconArt, WhatIsADrawing) {
  const Bytes drawn = shape_with({});
  Bytes other_head = drawn;
  other_head[2] = 0x59;
  const struct {
    const Bytes& record;
    size_t length;
    bool drawing;
  } cases[] = {
      {drawn, 577, true},
      {drawn, 576, false},  // a part record at the end of the file
      {other_head, 577, false},
  };
  for (const auto& c : cases) EXPECT_EQ(icon_has_drawing(c.record.data(), c.length), c.drawing) << c.length;
}

TEST(IconFileBase, NamesMadeSafe) {
  const struct {
    const char* library;
    uint32_t number;
    Bytes name;
    const char* base;
  } cases[] = {
      {"SAMPLE", 1, concat({Bytes{'D', 'I', 'S', 'C'}, repeat(0, 12)}), "SAMPLE-1-DISC"},
      {"SAMPLE", 12, concat({Bytes{' ', 'A', ' ', 'B', ' '}, repeat(0xFF, 11)}), "SAMPLE-12-A_B"},
      {"lib", 3, concat({Bytes{'.', '.', '/', 'x', '\\', 'y', ':'}, repeat(0x20, 9)}), "lib-3-.._x_y_"},
      {"lib", 4, concat({Bytes{0x1B, '[', '2', 'J', 0x01, 0x82, 0xE9, 'z'}, repeat(0, 8)}), "lib-4-__2J___z"},
      {"lib", 5, repeat(0, 16), "lib-5"},  // no name: the number alone
      {"lib", 8, repeat(0x20, 16), "lib-8"},
      {"lib", 9, concat({Bytes{' ', '.', '.', 0xFF}, repeat(0, 12)}), "lib-9"},
      {"lib", 10, concat({Bytes{'.'}, repeat(0, 15)}), "lib-10"},
      {"lib", 11, concat({Bytes{'.', ' ', '.'}, repeat(0, 13)}), "lib-11-._."},
      {"lib", 6, concat({Bytes{0, 'A', 0, 'B'}, repeat(0, 12)}), "lib-6-A_B"},  // a zero inside is no blank end
      {"caf\xC3\xA9 lib", 7, concat({Bytes{'a', '-', 'b', '_', '.'}, repeat(0, 11)}), "caf___lib-7-a-b_."},
      {"L", 4294967295u, Bytes(16, 'Q'), "L-4294967295-QQQQQQQQQQQQQQQQ"},
  };
  for (const auto& c : cases) EXPECT_EQ(icon_file_base(c.library, c.number, name_of(c.name)), c.base) << c.base;
}

}  // namespace
