// pubcvt-thumbnailer run exactly as its .thumbnailer file's Exec line says:
// the PNG decodes (pngcheck, Pillow), fits, keeps the aspect, and each of
// its pixels is the mean of its block; a huge picture in flat memory; a
// shape library's sheet; and the inputs it refuses, leaving no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/largest_picture.h"
#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

const char SYSTEM_PYTHON[] = "/usr/bin/python3";
const std::string ROOT = std::string(TESTS_DIR) + "/..";

struct GreyPicture {
  uint32_t width = 0, height = 0;
  Bytes grey;
};

// The Exec line of the thumbnailer file, its fields filled in as a file
// manager fills them, the program the one just built.
std::vector<std::string> exec_line(uint32_t size, const std::string& input, const std::string& output) {
  std::ifstream file(ROOT + "/package/pubcvt.thumbnailer");
  std::string line, exec;
  while (std::getline(file, line))
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  std::vector<std::string> argv;
  std::istringstream words(exec);
  for (std::string word; words >> word;) {
    if (word == "%s") word = std::to_string(size);
    if (word == "%i") word = input;
    if (word == "%o") word = output;
    argv.push_back(argv.empty() && word == "pubcvt-thumbnailer" ? std::string(THUMBNAILER_PATH) : word);
  }
  return argv;
}

// Pillow's pixels of a PNG, after pngcheck has passed it.
GreyPicture decode_png(const TempDir& dir, const std::string& png) {
  ProcessResult check = run_process({"pngcheck", "-q", png});
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  const std::string pgm = dir.file("decoded.pgm");
  ProcessResult decode = run_process({SYSTEM_PYTHON, std::string(TESTS_DIR) + "/support/pillow_to_pgm.py", png, pgm});
  EXPECT_EQ(decode.exit_status, 0) << decode.err;
  const Bytes bytes = read_file(pgm);
  std::istringstream head(std::string(bytes.begin(), bytes.end()));
  std::string magic;
  unsigned max = 0;
  GreyPicture picture;
  head >> magic >> picture.width >> picture.height >> max;
  const size_t start = static_cast<size_t>(head.tellg()) + 1;
  picture.grey.assign(bytes.begin() + static_cast<long>(start), bytes.end());
  EXPECT_EQ(magic, "P5");
  EXPECT_EQ(picture.grey.size(), size_t{picture.width} * picture.height);
  return picture;
}

// Every thumbnail pixel against the mean of its block of picture pixels,
// the blocks worked out here from the rule the man page gives.
void expect_block_means(const Picture& picture, const GreyPicture& thumb, const std::string& what) {
  const uint64_t W = static_cast<uint64_t>(picture.width), H = static_cast<uint64_t>(picture.height);
  for (uint32_t i = 0; i < thumb.height; ++i) {
    const uint64_t y0 = i * H / thumb.height, y1 = (i + 1) * H / thumb.height;
    for (uint32_t j = 0; j < thumb.width; ++j) {
      const uint64_t x0 = j * W / thumb.width, x1 = (j + 1) * W / thumb.width;
      uint64_t white = 0;
      for (uint64_t y = y0; y < y1; ++y)
        for (uint64_t x = x0; x < x1; ++x) white += picture.at(static_cast<int>(x), static_cast<int>(y)) ? 0u : 1u;
      const double mean = 255.0 * static_cast<double>(white) / static_cast<double>((x1 - x0) * (y1 - y0));
      const double got = thumb.grey[size_t{i} * thumb.width + j];
      ASSERT_LE(std::abs(got - mean), 1.0) << what << " pixel " << j << "," << i;
    }
  }
}

TEST(Thumbnailer, PicturesFitKeepTheirAspectAndAverageTheirBlocks) {
  const struct {
    int width, height;
    uint32_t size;
  } cases[] = {
      {1, 1, 256}, {8, 8, 256}, {300, 200, 256}, {300, 200, 64}, {4000, 4000, 256}, {65535, 16, 256}, {7, 333, 100},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.size);
    const Picture picture = random_picture(c.width, c.height, static_cast<unsigned>(c.width * 7 + c.height), 30);
    write_file(dir.file("in.art"), make_art(picture));
    ProcessResult r = run_process(exec_line(c.size, dir.file("in.art"), dir.file("out.png")));
    ASSERT_EQ(r.exit_status, 0) << what << ": " << r.err;
    EXPECT_EQ(r.out + r.err, "") << what;
    const GreyPicture thumb = decode_png(dir, dir.file("out.png"));
    const uint32_t longest = static_cast<uint32_t>(std::max(c.width, c.height));
    EXPECT_EQ(std::max(thumb.width, thumb.height), std::min(c.size, longest)) << what;
    // The aspect within a pixel: the short side is the exact one rounded.
    const double exact_width = static_cast<double>(thumb.height) * c.width / c.height;
    const double exact_height = static_cast<double>(thumb.width) * c.height / c.width;
    EXPECT_TRUE(std::abs(thumb.width - exact_width) <= 1.0 || std::abs(thumb.height - exact_height) <= 1.0) << what;
    expect_block_means(picture, thumb, what);
  }
}

TEST(Thumbnailer, TheSamplePicture) {
  TempDir dir;
  ProcessResult r = run_process(exec_line(128, ROOT + "/examples/sample.art", dir.file("sample.png")));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const GreyPicture thumb = decode_png(dir, dir.file("sample.png"));
  EXPECT_EQ(std::max(thumb.width, thumb.height), 128u);
}

// 65535 by 65535 pixels (512 MB of rows, a sparse file of black with its
// first 255 rows white) in under 8 MB of resident memory (PEAK_MEMORY_KB;
// more under the sanitizers, whose runtime comes on top).
TEST(Thumbnailer, AHugePictureInFlatMemory) {
  TempDir dir;
  const std::string art = dir.file("huge.art");
  ASSERT_TRUE(write_largest_art(art, std::vector<Bytes>(255, Bytes(8192, 0xFF))));
  std::vector<std::string> argv = {"/usr/bin/time", "-v"};
  for (const std::string& word : exec_line(256, art, dir.file("huge.png"))) argv.push_back(word);
  ProcessOptions options;
  options.timeout_seconds = 120;
  ProcessResult r = run_process(argv, options);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const long kilobytes = peak_resident_kilobytes(r.err);
  ASSERT_GT(kilobytes, 0) << r.err;
  EXPECT_LT(kilobytes, PEAK_MEMORY_KB);
  const GreyPicture thumb = decode_png(dir, dir.file("huge.png"));
  ASSERT_EQ(thumb.width, 256u);
  ASSERT_EQ(thumb.height, 256u);
  for (uint32_t i = 0; i < 256; ++i)
    for (uint32_t j = 0; j < 256; ++j) ASSERT_EQ(thumb.grey[i * 256 + j], i == 0 ? 255 : 0) << j << "," << i;
}

// The sheet of a shape library: its drawn icons four to a row, each shape
// pixel 2 across and 3 down, 8 white pixels between them.
TEST(Thumbnailer, AShapeLibraryGivesItsSheet) {
  const Bytes sample = read_file(ROOT + "/examples/PM/SAMPLE.SHP");
  // The sample's six icons at two sizes, and libraries too small to fill a
  // row, whose sheet is only as wide as their icons.
  const struct {
    int icons;
    uint32_t size;
  } cases[] = {{6, 1024}, {6, 256}, {1, 1024}, {2, 1024}, {3, 1024}};
  for (const auto& c : cases) {
    TempDir dir;
    const Bytes shp(sample.begin(), sample.begin() + 577L * c.icons);
    write_file(dir.file("L.SHP"), shp);
    ProcessResult r = run_process(exec_line(c.size, dir.file("L.SHP"), dir.file("sheet.png")));
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const int columns = std::min(c.icons, 4);
    Picture sheet;
    sheet.width = columns * 176 + (columns - 1) * 8;
    sheet.height = (c.icons + 3) / 4 * 164 - 8;
    sheet.black.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height), false);
    for (int icon = 0; icon < c.icons; ++icon)
      for (int y = 0; y < 156; ++y)
        for (int x = 0; x < 176; ++x) {
          const size_t byte =
              static_cast<size_t>(icon) * 577 + 4 + static_cast<size_t>(y / 3) * 11 + static_cast<size_t>(x / 2 / 8);
          const bool ink = ((shp[byte] >> (7 - (x / 2) % 8)) & 1) != 0;
          const int sx = (icon % 4) * 184 + x, sy = (icon / 4) * 164 + y;
          sheet.black[static_cast<size_t>(sy) * static_cast<size_t>(sheet.width) + static_cast<size_t>(sx)] = ink;
        }
    const GreyPicture thumb = decode_png(dir, dir.file("sheet.png"));
    EXPECT_EQ(thumb.width, std::min<uint32_t>(c.size, static_cast<uint32_t>(sheet.width))) << c.icons;
    expect_block_means(sheet, thumb, std::to_string(c.icons) + " icons in " + std::to_string(c.size));
  }
}

TEST(Thumbnailer, WhatItCannotReadLeavesNoFile) {
  const struct {
    const char* what;
    Bytes bytes;
    bool folder;
    const char* err_end;  // how its one line ends
    const char* name = "in";
  } cases[] = {
      {"junk", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 2, 3}, false,
       "is neither a First Publisher ART picture nor a PrintMaster shape library\n"},
      {"empty", {}, false, "is empty\n"},
      {"header cut short", Bytes{0, 0, 10, 0, 0}, false, "is cut short: 5 bytes, less than an ART header\n"},
      {"rows cut short", art_file(10, 10, repeat(0xAA, 6)), false, "is cut short: its rows end early\n"},
      {"no pixel", art_file(0, 5, {}), false, "is an empty picture: no pixel in it\n"},
      {"no row", art_file(16, 0, {}), false, "is an empty picture: no pixel in it\n"},
      {"GIS shapefile", hex("00 00 27 0A 00 00 00 00 00 00 00 00"), false, "is not a PrintMaster shape library\n",
       "roads.shp"},
      {"art named .SHP", art_file(8, 1, Bytes{0, 0}), false, "is not a PrintMaster shape library\n", "X.SHP"},
      {"part shape", concat({Bytes{0x0B, 0x34, 0x58, 0}, repeat(0, 100)}), false, "holds no whole icon shape\n"},
      {"folder", {}, true, "is a folder, not a picture\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string input = dir.file(c.name);
    if (c.folder)
      run_shell("mkdir in", dir.path());
    else
      write_file(input, c.bytes);
    ProcessResult r = run_process(exec_line(256, input, dir.file("out.png")));
    EXPECT_NE(r.exit_status, 0) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, "pubcvt-thumbnailer: " + input + " " + c.err_end) << c.what;
    EXPECT_FALSE(file_exists_at(dir.file("out.png"))) << c.what;
  }
}

TEST(Thumbnailer, BadSizesAndArguments) {
  TempDir dir;
  const std::string art = ROOT + "/examples/sample.art";
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-s", "0", art, dir.file("o.png")}, "pubcvt-thumbnailer: not a size from 1 to 65535: 0\n"},
      {{"-s", "12x", art, dir.file("o.png")}, "pubcvt-thumbnailer: not a size from 1 to 65535: 12x\n"},
      {{art}, "pubcvt-thumbnailer: usage: pubcvt-thumbnailer [-s SIZE] INPUT OUTPUT\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {THUMBNAILER_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult r = run_process(argv);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(file_exists_at(dir.file("o.png")));
  }
}

}  // namespace
