// A disk that fills at every offset: pubcvt and icopik, with their output
// limited to n bytes (RLIMIT_FSIZE, so the write at n fails with EFBIG),
// must fail cleanly every time, keeping exactly the first n good bytes.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/support/icon_library.h"
#include "tests/support/icopik_runner.h"
#include "tests/support/pubcvt_runner.h"
#include "tests/support/test_files.h"

namespace {

struct FormatCase {
  const char* extension;
  const char* name;      // as in the stage messages
  size_t header_bytes;   // what the header operation writes
  size_t trailer_bytes;  // what the trailer operation writes
};

const FormatCase FORMATS[] = {
    {"wpg", "WPG", 24, 2},     {"tif", "TIFF", 134, 16}, {"bit", "BIT/RLE", 9, 0}, {"rle", "BIT/RLE", 9, 0},
    {"img", "GEM IMG", 16, 0}, {"gif", "GIF", 29, 1},    {"pcx", "PCX", 128, 0},   {"png", "PNG", 54, 12},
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

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.extension; }

class WriteFailure : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WriteFailure, EveryOffsetFailsCleanly) {
  const FormatCase format = GetParam();
  TempDir dir;
  write_file(dir.file("SMALL.art"), make_art(shapes_picture(203, 150)));
  write_file(dir.file("LARGE.art"), make_art(random_picture(611, 301, 3)));
  const std::regex message(std::string("Error #27: Can't write ") + format.name + " (header|image|trailer): OUT\\." +
                           format.extension + "\n");
  size_t tried = 0;
  for (const char* picture : {"SMALL", "LARGE"}) {
    const std::string out = std::string("OUT.") + format.extension;
    ProcessResult good_run = run_pubcvt(dir.path(), {picture, out});
    ASSERT_EQ(good_run.exit_status, 0) << good_run.err;
    const Bytes good = read_file(dir.file(out));
    for (size_t n : offsets_to_try(good.size())) {
      ProcessResult r = run_pubcvt(dir.path(), {picture, out}, static_cast<long>(n));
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
      ASSERT_EQ(to_hex(written), to_hex(expected)) << picture << " n=" << n;
      EXPECT_EQ(match[1], STAGE_NAMES[failing_stage(format, n, good.size())]) << picture << " n=" << n;
    }
  }
  RecordProperty("offsets_tried", static_cast<int>(tried));
  printf("%s: %zu output limits tried: each below the full length failed cleanly\n", format.extension, tried);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, WriteFailure, ::testing::ValuesIn(FORMATS),
                         [](const ::testing::TestParamInfo<FormatCase>& param_info) {
                           return std::string(param_info.param.extension);
                         });

// A disk that fills anywhere in either record leaves no file of the run:
// a library of a name and no shape is none.
TEST(IcopikWriteFailure, EveryOffsetIsDiskFull) {
  TempDir drive;
  run_shell("mkdir -p '" + drive.file("PM") + "'");
  write_library(drive.file("PM"), "ANIMALS", {"CAT", "DOG"});
  for (size_t n = 0; n <= 577; ++n) {
    IcopikRun how;
    how.input = "2\n";
    how.file_size_limit = static_cast<long>(n);
    ProcessResult r = run_icopik(drive.path(), {"animals"}, how);
    if (n == 577) {
      EXPECT_EQ(r.exit_status, 0);
      EXPECT_EQ(read_file(drive.file("icopik.SDR")), name_record("DOG"));
      EXPECT_EQ(read_file(drive.file("icopik.SHP")), shape_record(2));
      continue;
    }
    ASSERT_EQ(r.exit_status, 1) << n;
    ASSERT_NE(r.out.find("\nDisk full in module ICOPIK\n"), std::string::npos) << n << ": " << r.out;
    ASSERT_FALSE(file_exists_at(drive.file("icopik.SDR"))) << n;
    ASSERT_FALSE(file_exists_at(drive.file("icopik.SHP"))) << n;
  }
}

}  // namespace
