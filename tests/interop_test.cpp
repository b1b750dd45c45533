// Every output format decoded by readers nobody here wrote, pixel for
// pixel against the source picture, with and without reverse video. The
// ART fixtures come from ImageMagick's own ART writer.
#include <gtest/gtest.h>

#include "tests/support/manuscript_reader.h"
#include "tests/support/pnm.h"
#include "tests/support/pubcvt_runner.h"
#include "tests/support/test_files.h"

namespace {

const char IMAGEMAGICK[] = "/usr/bin/convert-im6.q16";
const char SYSTEM_PYTHON[] = "/usr/bin/python3";

struct Fixture {
  std::string name;   // ART file name without extension
  Picture picture;    // what it shows, read back from the PBM it was made from
};

// ImageMagick pictures made 1-bit, as PBM and as ART by ImageMagick itself.
const struct { const char* name; const char* source; } FIXTURE_SOURCES[] = {
    {"ROSE", "rose:"},
    {"LOGO", "logo:"},
    {"WIZARD", "wizard:"},
    {"NETSCAPE", "netscape:"},
    {"GRANITE", "granite:"},
    {"NOISE", "-size 301x77 xc: +noise Random"},
    {"BIGNOISE", "-size 603x401 xc: +noise Random"},
    {"WIDE", "-size 2101x9 pattern:checkerboard"},
    {"NARROW", "-size 1x5 pattern:gray50"},
};

class Interop : public ::testing::Test {
 protected:
  static TempDir* dir;
  static std::vector<Fixture>* fixtures;

  static void SetUpTestSuite() {
    dir = new TempDir();
    fixtures = new std::vector<Fixture>();
    for (const auto& source : FIXTURE_SOURCES) {
      const std::string pbm = dir->file(std::string(source.name) + ".pbm");
      const std::string art = dir->file(std::string(source.name) + ".art");
      ProcessResult r = run_shell(std::string(IMAGEMAGICK) + " " + source.source +
                                  " -colorspace gray -threshold 50% -type bilevel PBM:'" + pbm + "' && " +
                                  IMAGEMAGICK + " '" + pbm + "' ART:'" + art + "'");
      ASSERT_EQ(r.exit_status, 0) << source.name << ": " << r.err;
      fixtures->push_back({source.name, read_pnm(pbm)});
      ASSERT_GT(fixtures->back().picture.width, 0) << source.name;
    }
  }
  static void TearDownTestSuite() {
    delete fixtures;
    delete dir;
  }

  // Converts every fixture to `extension` (normal and reversed) and hands
  // each output with its expected picture to `judge`.
  template <typename Judge>
  void for_each_output(const char* extension, Judge judge) {
    for (const Fixture& f : *fixtures)
      for (bool reverse : {false, true}) {
        const std::string out = f.name + (reverse ? "_V." : ".") + extension;
        std::vector<std::string> args = {f.name, out};
        if (reverse) args.push_back("/v");
        ProcessResult r = run_pubcvt(dir->path(), args);
        ASSERT_EQ(r.exit_status, 0) << out << ": " << r.err;
        Picture expected = f.picture;
        if (reverse) expected.black.flip();
        SCOPED_TRACE(out);
        judge(dir->file(out), expected);
      }
  }

  static void decode_and_compare(const std::string& command_template, const std::string& file,
                                 const Picture& expected, bool pure_black_only = false) {
    const std::string decoded = file + ".pnm";
    std::string command = command_template;
    command.replace(command.find("{in}"), 4, "'" + file + "'");
    command.replace(command.find("{out}"), 5, "'" + decoded + "'");
    ProcessResult r = run_shell(command);
    ASSERT_EQ(r.exit_status, 0) << command << ": " << r.err;
    EXPECT_EQ(picture_difference(expected, read_pnm(decoded, pure_black_only)), "") << command;
  }

  static std::string pillow(const char* options = "") {
    return std::string(SYSTEM_PYTHON) + options + " " + TESTS_DIR + "/pillow_to_pgm.py {in} {out}";
  }
};

TempDir* Interop::dir = nullptr;
std::vector<Fixture>* Interop::fixtures = nullptr;

TEST_F(Interop, TiffThroughLibtiffAndPillow) {
  for_each_output("tif", [](const std::string& file, const Picture& expected) {
    decode_and_compare("tifftopnm {in} > {out}", file, expected);
    decode_and_compare(pillow(), file, expected);
    ProcessResult info = run_shell("tiffinfo '" + file + "'");
    EXPECT_EQ(info.exit_status, 0) << info.err;
    EXPECT_EQ(info.err.find("rror"), std::string::npos) << info.err;
  });
}

TEST_F(Interop, WpgThroughImageMagick) {
  // ImageMagick paints the WPG's white as a default palette entry: count pure black only.
  for_each_output("wpg", [](const std::string& file, const Picture& expected) {
    decode_and_compare(std::string(IMAGEMAGICK) + " {in} -depth 8 PPM:{out}", file, expected, true);
  });
}

TEST_F(Interop, GifThroughNetpbmAndPillow) {
  for_each_output("gif", [](const std::string& file, const Picture& expected) {
    decode_and_compare("giftopnm {in} > {out} 2>/dev/null", file, expected);
    decode_and_compare(pillow(), file, expected);
    ProcessResult text = run_shell("giftext '" + file + "' >/dev/null");
    EXPECT_EQ(text.exit_status, 0);
    EXPECT_EQ(text.err, "");
  });
}

TEST_F(Interop, PcxThroughNetpbmAndPillow) {
  for_each_output("pcx", [](const std::string& file, const Picture& expected) {
    decode_and_compare("pcxtoppm {in} > {out}", file, expected);
    decode_and_compare(pillow(), file, expected);
  });
}

TEST_F(Interop, GemImgThroughNetpbm) {
  for_each_output("img", [](const std::string& file, const Picture& expected) {
    decode_and_compare("gemtopnm {in} > {out}", file, expected);
  });
}

TEST_F(Interop, ManuscriptBitAndRleThroughTheFormatReader) {
  for (const char* extension : {"bit", "rle"}) {
    for_each_output(extension, [&](const std::string& file, const Picture& expected) {
      ManuscriptFile m = read_manuscript(read_file(file));
      ASSERT_EQ(m.error, "");
      EXPECT_EQ(m.letter, extension[0] == 'b' ? 'B' : 'R');
      EXPECT_EQ(m.row_length, (expected.width + 7) / 8);
      EXPECT_EQ(m.height, expected.height);
      // The pixels beyond the width are white, or black in reverse video.
      const bool reversed = file.find("_V.") != std::string::npos;
      Picture within;
      within.width = expected.width;
      within.height = expected.height;
      for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.pixels.width; ++x) {
          if (x < expected.width)
            within.black.push_back(m.pixels.at(x, y));
          else
            ASSERT_EQ(m.pixels.at(x, y), reversed) << "edge pixel " << x << "," << y;
        }
      EXPECT_EQ(picture_difference(expected, within), "");
    });
  }
}

}  // namespace
