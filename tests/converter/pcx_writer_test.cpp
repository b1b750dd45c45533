// PCX: the run coder, the header and whole small files.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "converter/writers/pcx_writer.h"
#include "tests/support/writer_runner.h"

namespace {

Bytes coded(const Bytes& row, bool portable = false) {
  const CoderPath path(portable);
  Bytes packets(2 * row.size() + 16);
  packets.resize(pcx_pack_row(row.data(), row.size(), 0x00, packets.data()));
  return packets;
}

TEST(PcxRunCoder, PutRun) {
  const struct {
    uint8_t v, n;
    int result;
    const char* bytes;
  } cases[] = {
      {0x3F, 1, 1, "3F"},    {0xBF, 1, 1, "BF"},     {0xC0, 1, 2, "C1 C0"}, {0xFF, 1, 2, "C1 FF"},
      {0x12, 2, 2, "C2 12"}, {0x00, 63, 2, "FF 00"}, {0x55, 0, 0, ""},
  };
  for (const auto& c : cases) {
    Bytes out(2);
    out.resize(static_cast<size_t>(pcx_put_run(c.v, c.n, out.data())));
    EXPECT_EQ(out.size(), static_cast<size_t>(c.result));
    EXPECT_EQ(to_hex(out), c.bytes);
  }
}

TEST(PcxRunCoder, Rows) {
  const struct {
    Bytes row;
    const char* packets;
  } cases[] = {
      {repeat(0, 63), "FF 00"},
      {repeat(0, 64), "FF 00 00"},
      {repeat(0, 126), "FF 00 FF 00"},
      {repeat(0, 127), "FF 00 FF 00 00"},
      {concat({repeat(0, 62), hex("01")}), "FE 00 01"},
      {hex("C5"), "C1 C5"},
      {hex("3F"), "3F"},
      {hex("12 12"), "C2 12"},
      {hex("C0 01"), "C1 C0 01"},
      {hex("FF FF FF 00"), "C3 FF 00"},
  };
  for (bool portable : {false, true})
    for (const auto& c : cases) EXPECT_EQ(to_hex(coded(c.row, portable)), c.packets) << portable << to_hex(c.row);
}

// The 8-at-a-time singles give the bytes of the one-at-a-time ones, for
// bytes that need a count and bytes that do not, in every position.
TEST(PcxRunCoder, VectorSinglesMatchPortable) {
  Bytes row;
  for (int i = 0; i < 4099; ++i) row.push_back(static_cast<uint8_t>((i * 151 + i / 7) & 0xFF));
  row.insert(row.end(), 20, 0xC7);
  for (size_t length : {size_t{7}, size_t{8}, size_t{9}, size_t{17}, size_t{100}, row.size()}) {
    const Bytes part(row.begin(), row.begin() + static_cast<long>(length));
    EXPECT_EQ(coded(part), coded(part, true)) << length;
  }
}

// The window coder against the portable one on rows of runs (some past 63
// and past a window), short and long singles, and bytes that need a count.
TEST(PcxRunCoder, VectorRowsMatchPortable) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 2000; ++trial) {
    const size_t length = 1 + random() % 700;
    const Bytes row = random_run_row(random, length, trial % 3 == 0 ? 40 : 6, trial % 2 ? 140 : 5);
    ASSERT_EQ(to_hex(coded(row)), to_hex(coded(row, true))) << to_hex(row);
  }
}

TEST(PcxFile, TenByThreeExample) {
  const Bytes art = art_file(10, 3, hex("FF FF FF FF 00 00"));
  WriterRun run = run_writer(FORMAT_PCX, art, false, 300, 150);
  ASSERT_EQ(run.trailer_result, 1);
  const Bytes header = concat(
      {hex("0A 05 01 01 00 00 00 00 09 00 02 00 0A 00 03 00"), repeat(0, 48), hex("00 01 02 00 00 00"), repeat(0, 58)});
  EXPECT_EQ(to_hex(run.output), to_hex(concat({header, hex("C2 FF C2 FF 00 3F")})));
  WriterRun reverse = run_writer(FORMAT_PCX, art, true);
  EXPECT_EQ(to_hex(Bytes(reverse.output.begin() + 128, reverse.output.end())), "C2 00 C2 00 C1 FF C1 C0");
}

TEST(PcxFile, RowsAreCodedApartAndOddLinesStayOdd) {
  // Width 8: one byte a line, each row consumes two ART bytes.
  WriterRun run = run_writer(FORMAT_PCX, art_file(8, 2, hex("FF 11 FF 22")));
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(run.output[66], 1);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 128, run.output.end())), "C1 FF C1 FF");
}

// The program refuses a height of 0 (error 202) before any writer runs: this
// pins the writer's own corner, the window's bottom wrapping to FF FF.
TEST(PcxFile, HeightZeroWritesTheHeaderAlone) {
  WriterRun run = run_writer(FORMAT_PCX, art_file(10, 0, {}));
  ASSERT_EQ(run.trailer_result, 1);
  ASSERT_EQ(run.output.size(), 128u);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 10, run.output.begin() + 12)), "FF FF");
}

}  // namespace
