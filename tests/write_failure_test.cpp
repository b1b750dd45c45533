// A disk that fills at every offset: pubcvt and icopik, with their output
// limited to n bytes (RLIMIT_FSIZE, so the write at n fails with EFBIG),
// must fail cleanly every time, keeping exactly the first n good bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "tests/support/icon_library.h"
#include "tests/support/icopik_runner.h"
#include "tests/support/pubcvt_runner.h"
#include "tests/support/test_files.h"

namespace {

struct FormatCase {
  const char* extension;
  const char* name;                     // as in the stage messages
  size_t header_bytes;                  // what the header operation writes
  size_t trailer_bytes;                 // what the trailer operation writes
  int large_black_percent = 50;         // of the large picture's noise: outlines of sparse noise fill blocks enough
  const char* format_switch = nullptr;  // for a format the extension alone does not choose
};

const FormatCase FORMATS[] = {
    {"wpg", "WPG", 24, 2},     {"tif", "TIFF", 134, 16},
    {"bit", "BIT/RLE", 9, 0},  {"rle", "BIT/RLE", 9, 0},
    {"img", "GEM IMG", 16, 0}, {"gif", "GIF", 29, 1},
    {"pcx", "PCX", 128, 0},    {"png", "PNG", 54, 12},
    {"svg", "SVG", 150, 7, 5}, {"svg", "SVG", 150, 7, 50, "/fc"},
};

enum Stage { HEADER, IMAGE, TRAILER };
const char* const STAGE_NAMES[] = {"header", "image", "trailer"};

// The stage whose write fails when the file may hold only n of its `size`
// bytes. The stream writes 8192-byte blocks: the block holding byte n goes
// out when a write reaches past its end, so that write's stage fails; when
// no write does, the block goes out at the close, which is the trailer's.
// WPG seeks back at the end of its image, which writes out what is pending.
Stage failing_stage(const FormatCase& format, size_t n, size_t size) {
  if (std::string(format.extension) == "wpg") return n < size - format.trailer_bytes ? IMAGE : TRAILER;
  const size_t block_end = (n / 8192 + 1) * 8192;
  if (block_end >= size) return TRAILER;
  if (block_end < format.header_bytes) return HEADER;
  return block_end < size - format.trailer_bytes ? IMAGE : TRAILER;
}

// Every offset near the start, around each 8192-byte buffer boundary and
// at the end, and an even spread between.
std::set<size_t> offsets_to_try(size_t size) {
  std::set<size_t> offsets;
  for (size_t n = 0; n <= 200 && n <= size; ++n) offsets.insert(n);
  for (size_t m = 8192; m < size + 8192; m += 8192)
    for (size_t n = m > 3 ? m - 3 : 0; n <= m + 3 && n <= size; ++n) offsets.insert(n);
  for (size_t i = 0; i <= 80; ++i) offsets.insert(size * i / 80);
  for (size_t n = size > 3 ? size - 3 : 0; n <= size; ++n) offsets.insert(n);
  return offsets;
}

void PrintTo(const FormatCase& format, std::ostream* out) {
  *out << format.extension << (format.format_switch != nullptr ? format.format_switch : "");
}

class WriteFailure : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WriteFailure, EveryOffsetFailsCleanly) {
  const FormatCase format = GetParam();
  TempDir dir;
  write_file(dir.file("SMALL.art"), make_art(shapes_picture(203, 150)));
  // Traced, noise of that size runs for a while at each of its many offsets:
  // a smaller one still spans some 20 of the stream's blocks.
  const bool traced = format.format_switch != nullptr;
  write_file(dir.file("LARGE.art"),
             make_art(random_picture(traced ? 203 : 611, traced ? 150 : 301, 3, format.large_black_percent)));
  const std::regex message(std::string("Error #27: Can't write ") + format.name + " (header|image|trailer): OUT\\." +
                           format.extension + "\n");
  size_t tried = 0;
  for (const char* picture : {"SMALL", "LARGE"}) {
    const std::string out = std::string("OUT.") + format.extension;
    std::vector<std::string> args{picture, out};
    if (format.format_switch != nullptr) args.push_back(format.format_switch);
    ProcessResult good_run = run_pubcvt(dir.path(), args);
    ASSERT_EQ(good_run.exit_status, 0) << good_run.err;
    const Bytes good = read_file(dir.file(out));
    for (size_t n : offsets_to_try(good.size())) {
      ProcessResult r = run_pubcvt(dir.path(), args, static_cast<long>(n));
      const Bytes written = read_file(dir.file(out));
      ++tried;
      if (n == good.size()) {
        EXPECT_EQ(r.exit_status, 0) << picture << " n=" << n << " " << r.err;
        EXPECT_EQ(written, good);
        continue;
      }
      std::smatch match;
      ASSERT_EQ(r.exit_status, 1) << picture << " n=" << n;
      ASSERT_TRUE(std::regex_match(r.err, match, message)) << picture << " n=" << n << ": " << r.err;
      ASSERT_EQ(written.size(), n) << picture;
      Bytes expected(good.begin(), good.begin() + static_cast<long>(n));
      if (std::string(format.extension) == "wpg") {
        // The bitmap's length is patched in only after its rows are out: a
        // failure before that leaves the placeholder length 10 in its head.
        const Bytes placeholder = hex("00 80 0A 00");
        for (size_t i = 26; i < 30 && i < n; ++i)
          if (written[i] == placeholder[i - 26]) expected[i] = placeholder[i - 26];
      }
      // Compared as bytes: the hex of a long file, at every offset, is slow.
      const auto differ = std::mismatch(written.begin(), written.end(), expected.begin());
      ASSERT_TRUE(differ.first == written.end())
          << picture << " n=" << n << ": byte " << (differ.first - written.begin()) << " differs";
      EXPECT_EQ(match[1], STAGE_NAMES[failing_stage(format, n, good.size())]) << picture << " n=" << n;
    }
  }
  RecordProperty("offsets_tried", static_cast<int>(tried));
  printf("%s: %zu output limits tried: each below the full length failed cleanly\n", format.extension, tried);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, WriteFailure, ::testing::ValuesIn(FORMATS),
                         [](const ::testing::TestParamInfo<FormatCase>& param_info) {
                           return std::string(param_info.param.extension) +
                                  (param_info.param.format_switch != nullptr ? "_traced" : "");
                         });

TEST(IcopikWriteFailure, EveryOffsetIsDiskFull) {
  TempDir drive;
  run_shell("mkdir -p '" + drive.file("PM") + "'");
  write_library(drive.file("PM"), "ANIMALS", {"CAT", "DOG"});
  for (size_t n = 0; n <= 577; ++n) {
    run_shell("rm -f '" + drive.file("icopik.SDR") + "' '" + drive.file("icopik.SHP") + "'");
    IcopikRun how;
    how.input = "2\n";
    how.file_size_limit = static_cast<long>(n);
    ProcessResult r = run_icopik(drive.path(), {"animals"}, how);
    const Bytes sdr = read_file(drive.file("icopik.SDR")), shp = read_file(drive.file("icopik.SHP"));
    if (n == 577) {
      EXPECT_EQ(r.exit_status, 0);
      EXPECT_EQ(shp, shape_record(2));
      continue;
    }
    ASSERT_EQ(r.exit_status, 1) << n;
    ASSERT_NE(r.out.find("\nDisk full in module ICOPIK\n"), std::string::npos) << n << ": " << r.out;
    const Bytes name = name_record("DOG");
    ASSERT_EQ(sdr, Bytes(name.begin(), name.begin() + static_cast<long>(std::min<size_t>(n, 16)))) << n;
    const Bytes shape = shape_record(2);
    ASSERT_EQ(shp, n < 16 ? Bytes() : Bytes(shape.begin(), shape.begin() + static_cast<long>(n))) << n;
  }
}

}  // namespace
