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

// A picture cut short whose output has already met a full disk: the write
// failed first, and is what the run reports, by pubcvt and the thumbnailer.
TEST(WriteFailure, ACutPictureOnAFullDiskIsTheWrite) {
  TempDir dir;
  const Bytes whole = make_art(random_picture(1600, 1600, 5));  // PNG data of several 64 KB chunks
  write_file(dir.file("CUT.art"), Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 4)));
  ProcessOptions options;
  options.directory = dir.path();
  options.file_size_limit = 1000;
  for (const FormatCase& format : FORMATS) {
    const std::string out = std::string("OUT.") + format.extension;
    ProcessResult r = run_process({PUBCVT_PATH, "CUT.art", out}, options);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "Error #27: Can't write " + std::string(format.name) + " image: " + out + "\n");
  }
  ProcessResult r = run_process({THUMBNAILER_PATH, "-s", "1600", "CUT.art", "T.png"}, options);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "pubcvt-thumbnailer: can't write T.png: File too large\n");
  EXPECT_FALSE(file_exists_at(dir.file("T.png")));
}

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

// A disk that fills while pmicons writes a picture (or its scratch copy
// of the icon) leaves no part of that picture, nor a file it replaces
// changed; the pictures before it are whole.
TEST(PmiconsWriteFailure, NoHalfPictureLeft) {
  const std::string sample = std::string(TESTS_DIR) + "/../examples/PM";
  TempDir good;
  for (const char* file : {"SAMPLE.SDR", "SAMPLE.SHP"}) write_file(good.file(file), read_file(sample + "/" + file));
  ProcessOptions options;
  options.directory = good.path();
  ASSERT_EQ(run_process({PMICONS_PATH, "/fb", "SAMPLE", "1-2"}, options).exit_status, 0);
  const Bytes first = read_file(good.file("SAMPLE-1-DISC.bit"));
  for (bool old : {false, true}) {
    for (long n : {0L, 16L, 100L, 1000L, 3439L, static_cast<long>(first.size()) - 1}) {  // 3441 bytes each
      TempDir dir;
      for (const char* file : {"SAMPLE.SDR", "SAMPLE.SHP"}) write_file(dir.file(file), read_file(sample + "/" + file));
      if (old) write_file(dir.file("SAMPLE-2-CHECKER.bit"), Bytes{'o', 'l', 'd'});
      ProcessOptions limited;
      limited.directory = dir.path();
      limited.file_size_limit = n;
      ProcessResult r = run_process({PMICONS_PATH, "/o", "/fb", "SAMPLE", "1-2"}, limited);
      ASSERT_EQ(r.exit_status, 1) << n;
      ASSERT_EQ(r.err.rfind("pmicons: can't write BIT/RLE picture SAMPLE-", 0), 0u) << n << ": " << r.err;
      ASSERT_NE(r.err.find(": File too large\n"), std::string::npos) << n << ": " << r.err;
      const bool first_whole = r.out == "SAMPLE-1-DISC.bit\n";
      if (first_whole) {
        ASSERT_EQ(read_file(dir.file("SAMPLE-1-DISC.bit")), first) << n;
      } else {
        ASSERT_FALSE(file_exists_at(dir.file("SAMPLE-1-DISC.bit"))) << n;
      }
      if (old) {
        ASSERT_EQ(read_file(dir.file("SAMPLE-2-CHECKER.bit")), (Bytes{'o', 'l', 'd'})) << n;
      } else {
        ASSERT_FALSE(file_exists_at(dir.file("SAMPLE-2-CHECKER.bit"))) << n;
      }
      ASSERT_EQ(run_shell("ls -A | wc -l", dir.path()).out, std::to_string(first_whole ? 3 : 2 + (old ? 1 : 0)) + "\n")
          << n << ": no temporary file left";
    }
  }
}

}  // namespace
