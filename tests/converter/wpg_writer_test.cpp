// WPG: the row coder, record heads, repeated rows and whole files.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "converter/writers/wpg_writer.h"
#include "tests/support/worked_examples.h"
#include "tests/support/writer_runner.h"

namespace {

Bytes captured(int (*write)(FILE*)) {
  FILE* out = tmpfile();
  EXPECT_EQ(write(out), 1);
  return read_back_and_close(out);
}

Bytes code_row(const Bytes& row) {
  Bytes packets(wpg_packed_row_limit(row.size()));
  packets.resize(wpg_pack_row(row.data(), row.size(), packets.data()));
  return packets;
}

Bytes distinct_bytes(size_t count) {
  Bytes bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(i % 2 == 0 ? i / 2 : 0x80 + i / 2));
  return bytes;
}

TEST(WpgRowCoder, Packets) {
  const Bytes distinct126 = distinct_bytes(126);
  const Bytes distinct130 = distinct_bytes(130);
  const struct {
    Bytes row;
    Bytes packets;
  } cases[] = {
      {hex("FF FF FF 00 12 34 34"), hex("80 03 02 00 12 82 34")},
      {hex("41"), hex("01 41")},
      {hex("41 41"), hex("82 41")},
      {hex("41 42 42"), hex("01 41 82 42")},
      {hex("01 02 03 03 03"), hex("02 01 02 83 03")},
      {hex("FF 00"), hex("02 FF 00")},
      {repeat(0xFF, 300), hex("80 FF 80 2D")},
      {repeat(0x00, 300), hex("FF 00 FF 00 AE 00")},
      {repeat(0x00, 128), hex("FF 00 01 00")},
      {repeat(0xFF, 256), hex("80 FF 01 FF")},
      {repeat(0xFF, 255), hex("80 FF")},
      {repeat(0x00, 127), hex("FF 00")},
      {concat({distinct126, hex("AA AA")}), concat({hex("7F"), distinct126, hex("AA 01 AA")})},
      {distinct130, concat({hex("7F"), Bytes(distinct130.begin(), distinct130.begin() + 127), hex("03"),
                            Bytes(distinct130.begin() + 127, distinct130.end())})},
  };
  for (bool portable : {false, true}) {
    const CoderPath path(portable);
    for (const auto& c : cases) EXPECT_EQ(to_hex(code_row(c.row)), to_hex(c.packets)) << portable << to_hex(c.row);
  }
}

// The packets the plain way, a byte at a time, to check the coder against:
// a literal grows until a byte equals the one before (which then leaves it
// to start a run) or it holds 127 bytes.
Bytes packets_byte_at_a_time(const Bytes& row) {
  Bytes out;
  for (size_t i = 0; i < row.size();) {
    const uint8_t value = row[i];
    if (i + 1 < row.size() && row[i + 1] == value) {
      const size_t limit = value == 0xFF ? 255 : 127;
      size_t n = 1;
      while (i + n < row.size() && n < limit && row[i + n] == value) ++n;
      if (value == 0xFF)
        out.insert(out.end(), {0x80, static_cast<uint8_t>(n)});
      else
        out.insert(out.end(), {static_cast<uint8_t>(0x80 | n), value});
      i += n;
      continue;
    }
    size_t n = 1;
    while (i + n < row.size() && n < 127 && row[i + n] != row[i + n - 1]) ++n;
    if (i + n < row.size() && n < 127) --n;  // stopped by an equal pair: its first byte leaves
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), row.begin() + static_cast<long>(i), row.begin() + static_cast<long>(i + n));
    i += n;
  }
  return out;
}

TEST(WpgRowCoder, MatchesTheByteAtATimeCoding) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 6000; ++trial) {
    const CoderPath path(trial % 2 == 1);  // every other row on the portable path
    const size_t length = 1 + random() % 700;
    // In every third row, long literals.
    const Bytes row = random_run_row(random, length, trial % 3 == 0 ? 160 : 8, trial % 2 ? 300 : 6);
    ASSERT_EQ(to_hex(code_row(row)), to_hex(packets_byte_at_a_time(row))) << to_hex(row);
  }
}

TEST(WpgRowCoder, WorstCaseFitsItsBuffer) {
  // One-byte literals between two-byte runs make the longest code.
  Bytes row;
  for (int i = 0; i < 3000; ++i)
    row.insert(row.end(),
               {static_cast<uint8_t>(3 * i), static_cast<uint8_t>(3 * i + 1), static_cast<uint8_t>(3 * i + 1)});
  for (bool portable : {false, true}) {
    const CoderPath path(portable);
    const Bytes packets = code_row(row);
    EXPECT_EQ(packets.size(), row.size() / 3 * 4);
    EXPECT_LE(packets.size(), wpg_packed_row_limit(row.size()));
  }
}

TEST(WpgRecordHead, Forms) {
  const struct {
    uint32_t length;
    int force;
    const char* head;
  } cases[] = {
      {6, 0, "0B 06"},
      {254, 0, "0B FE"},
      {255, 0, "0B FF FF 00"},
      {0x7FFF, 0, "0B FF FF 7F"},
      {0x8000, 0, "0B FF 00 80 00 80"},
      {0x10045, 0, "0B FF 01 80 45 00"},
      {0x34, 1, "0B FF 00 80 34 00"},
  };
  for (const auto& c : cases) {
    static uint32_t length;
    static int force;
    length = c.length;
    force = c.force;
    EXPECT_EQ(to_hex(captured([](FILE* out) { return wpg_record_head(0x0B, length, force, out); })), c.head)
        << c.length;
  }
}

// The body of the Bitmap record after its 10-byte header: rows coded, up to the End record.
Bytes coded_rows(const Bytes& file) {
  const size_t rows_start = 16 + 8 + 6 + 10;
  return Bytes(file.begin() + rows_start, file.end() - 2);
}

TEST(WpgImage, RepeatedRows) {
  const Bytes a = hex("FF FF"), b = hex("00 00");  // width 16
  auto rows_of = [](std::initializer_list<Bytes> rows) {
    Bytes data;
    for (const Bytes& r : rows) data.insert(data.end(), r.begin(), r.end());
    return data;
  };
  auto repeated = [&](const Bytes& row, int n) {
    Bytes data;
    for (int i = 0; i < n; ++i) data.insert(data.end(), row.begin(), row.end());
    return data;
  };
  // Stored FF is white; WPG stores white as 1 too, so A codes as 80 02.
  const struct {
    Bytes data;
    uint16_t height;
    const char* rows;
  } cases[] = {
      {rows_of({a, a}), 2, "80 02 00 01"},
      {rows_of({a, a, b}), 3, "80 02 00 01 82 00"},
      {rows_of({a, b, a}), 3, "80 02 82 00 80 02"},
      // White rows: 255 in 4 bytes reach libwpg's limit; a 256th is coded
      // again, as a literal (as a run it would pass the limit too), and
      // further repeats fit once more.
      {repeated(a, 255), 255, "80 02 00 FE"},
      {repeated(a, 256), 256, "80 02 00 FE 02 FF FF"},
      {repeated(a, 257), 257, "80 02 00 FE 02 FF FF 00 01"},
  };
  for (const auto& c : cases) {
    WriterRun run = run_writer(FORMAT_WPG, art_file(16, c.height, c.data));
    ASSERT_EQ(run.trailer_result, 1);
    EXPECT_EQ(to_hex(coded_rows(run.output)), c.rows) << c.height;
  }
}

TEST(WpgFile, TenByThreeExample) {
  WriterRun run = run_writer(FORMAT_WPG, art_file(10, 3, hex(WPG_EXAMPLE_ART_ROWS)));
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(to_hex(run.output), to_hex(hex(WPG_EXAMPLE_FILE)));
}

TEST(WpgFile, EdgeBitsAndReverseVideo) {
  // Width 10: the six bits beyond the width are 1 (white) normally, 0 reversed.
  const Bytes art = art_file(10, 1, hex("0F 00"));
  WriterRun normal = run_writer(FORMAT_WPG, art);
  WriterRun reverse = run_writer(FORMAT_WPG, art, true);
  EXPECT_EQ(to_hex(coded_rows(normal.output)), "02 0F 3F");
  EXPECT_EQ(to_hex(coded_rows(reverse.output)), "02 F0 C0");
}

// The heights of 0 pin the writer's own corner (an empty bitmap), which the
// program never reaches: it refuses height 0 as error 202.
TEST(WpgFile, HeightZeroBitmapAndSizes) {
  WriterRun run = run_writer(FORMAT_WPG, art_file(10, 0, {}));
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 24, run.output.begin() + 30)), "0B FF 00 80 0A 00");
  EXPECT_EQ(run.output.size(), 16u + 8 + 6 + 10 + 2);
  // 100 pixels at 1 pixel per inch is 120000 units, more than the field
  // holds: it gets its largest value, not the wrapped low 16 bits.
  run = run_writer(FORMAT_WPG, art_file(100, 0, {}), false, 1, 1);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 20, run.output.begin() + 22)), "FF FF");
  // Unequal densities: the width in units follows x, the height y.
  run = run_writer(FORMAT_WPG, art_file(300, 2, Bytes(2 * 38, 0xFF)), false, 300, 150);
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 20, run.output.begin() + 24)), "B0 04 10 00");
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 36, run.output.begin() + 40)), "2C 01 96 00");  // the bitmap's densities
}

TEST(WpgFile, OddRowLengthSkipsFiller) {
  // Width 20: three data bytes and one filler per row.
  WriterRun run = run_writer(FORMAT_WPG, art_file(20, 2, hex("00 FF 00 77  FF 00 FF 99")));
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(to_hex(coded_rows(run.output)), "03 00 FF 0F 03 FF 00 FF");
}

TEST(WpgFile, TruncatedPictureFailsTheImage) {
  WriterRun run = run_writer(FORMAT_WPG, art_file(16, 3, hex("FF FF 00 00 12")));
  EXPECT_EQ(run.header_result, 1);
  EXPECT_EQ(run.image_result, 0);
  // The complete rows stay, behind the bitmap head still holding its
  // placeholder length: a white row and a black one, then nothing.
  ASSERT_EQ(run.output.size(), 16u + 8 + 6 + 10 + 4);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 24, run.output.begin() + 30)), "0B FF 00 80 0A 00");
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 40, run.output.end())), "80 02 82 00");
}

}  // namespace
