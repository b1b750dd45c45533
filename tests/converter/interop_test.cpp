// Every output format decoded by readers nobody here wrote, pixel for
// pixel against the source picture, with and without reverse video. The
// ART fixtures come from ImageMagick's own ART writer.
#include <gtest/gtest.h>

#include "tests/support/format_decoders.h"
#include "tests/support/pnm.h"
#include "tests/support/pubcvt_runner.h"
#include "tests/support/test_files.h"

namespace {

const char IMAGEMAGICK[] = "/usr/bin/convert-im6.q16";
const char SYSTEM_PYTHON[] = "/usr/bin/python3";

struct Fixture {
  std::string name;  // ART file name without extension
  Picture picture;   // what it shows, read back from the PBM it was made from
};

// ImageMagick pictures made 1-bit, as PBM and as ART by ImageMagick itself.
const struct {
  const char* name;
  const char* source;
} FIXTURE_SOURCES[] = {
    {"ROSE", "rose:"},
    {"LOGO", "logo:"},
    {"WIZARD", "wizard:"},
    {"NETSCAPE", "netscape:"},
    {"GRANITE", "granite:"},
    {"NOISE", "-size 301x77 xc: +noise Random"},
    {"BIGNOISE", "-size 603x401 xc: +noise Random"},
    {"WIDE", "-size 2101x9 pattern:checkerboard"},
    {"NARROW", "-size 1x5 pattern:gray50"},
    {"BRICKS", "-size 333x70 pattern:bricks"},  // rows repeated, then another, then the first again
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
                                  " -colorspace gray -threshold 50% -type bilevel PBM:'" + pbm + "' && " + IMAGEMAGICK +
                                  " '" + pbm + "' ART:'" + art + "'");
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

  static void decode_and_compare(const std::string& command_template, const std::string& file, const Picture& expected,
                                 bool pure_black_only = false) {
    const std::string decoded = file + ".pnm";
    std::string command = command_template;
    command.replace(command.find("{in}"), 4, "'" + file + "'");
    command.replace(command.find("{out}"), 5, "'" + decoded + "'");
    ProcessResult r = run_shell(command);
    ASSERT_EQ(r.exit_status, 0) << command << ": " << r.err;
    EXPECT_EQ(picture_difference(expected, read_pnm(decoded, pure_black_only)), "") << command;
  }

  static std::string pillow(const char* options = "") {
    return std::string(SYSTEM_PYTHON) + options + " " + TESTS_DIR + "/support/pillow_to_pgm.py {in} {out}";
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

// libwpg, LibreOffice's WPG reader, through its wpg2svg: the bitmap must be
// there (libwpg drops one that decodes to too much for its length), its
// pixels read back by Pillow.
const char LIBWPG_TO_PGM[] =
    "wpg2svg {in} | /usr/bin/python3 " TESTS_DIR "/support/svg_image_to_pgm.py /dev/stdin {out}";

TEST_F(Interop, WpgThroughImageMagickAndLibwpg) {
  // ImageMagick paints the WPG's white as a default palette entry: count pure black only.
  for_each_output("wpg", [](const std::string& file, const Picture& expected) {
    decode_and_compare(std::string(IMAGEMAGICK) + " {in} -depth 8 PPM:{out}", file, expected, true);
    decode_and_compare(LIBWPG_TO_PGM, file, expected);
  });
}

// Pictures whose rows repeat or run far beyond libwpg's limit of 255 bytes
// decoded for every 3 coded: blank, sparse, rows of one byte, and the
// limit's two sides (255 white rows of 16 pixels take 4 bytes and show;
// 256 would not).
TEST_F(Interop, WpgSparsePicturesStayWithinLibwpg) {
  auto box = [](int width, int height) {
    Picture p = random_picture(width, height, 1, 0);
    for (int y = height / 4; y < height / 4 + height / 12; ++y)
      for (int x = width / 4; x < width / 2; ++x) p.black[static_cast<size_t>(y * width + x)] = true;
    return p;
  };
  // Rows of one byte in bands of `band` equal rows, the bands alternating
  // between two patterns: bands longer than the limit lets repeats grow
  // use up its room, and the next band's row must still fit.
  auto bands = [](int width, int height, int band) {
    Picture p = random_picture(width, height, 1, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        p.black[static_cast<size_t>(y * width + x)] = ((y / band) % 2 == 0) == (x % 3 == 0);
    return p;
  };
  const struct {
    const char* name;
    Picture picture;
    long size;  // of the WPG file, 0: not checked
  } cases[] = {
      {"NARROW1", bands(1, 6000, 1000), 0},         {"NARROW5", bands(5, 5000, 1700), 0},
      {"NARROW8", bands(8, 9000, 2999), 0},         {"NARROW8S", bands(8, 3000, 7), 0},
      {"BLANK", random_picture(640, 480, 1, 0), 0}, {"BOX", box(640, 480), 0},
      {"TALL", random_picture(8, 16000, 1, 0), 0},  {"ATLIMIT", random_picture(16, 255, 1, 0), 46},
      {"PAST", random_picture(16, 256, 1, 0), 49},  {"DOTS", random_picture(2000, 1500, 3, 1), 0},
  };
  for (const auto& c : cases) {
    write_file(dir->file(std::string(c.name) + ".art"), make_art(c.picture));
    for (bool reverse : {false, true}) {
      std::vector<std::string> args = {c.name};
      if (reverse) args.push_back("/v");
      ProcessResult r = run_pubcvt(dir->path(), args);
      ASSERT_EQ(r.exit_status, 0) << c.name << r.err;
      const std::string file = dir->file(std::string(c.name) + ".wpg");
      if (c.size != 0) {
        EXPECT_EQ(static_cast<long>(read_file(file).size()), c.size) << c.name;
      }
      Picture expected = c.picture;
      if (reverse) expected.black.flip();
      SCOPED_TRACE(c.name);
      decode_and_compare(LIBWPG_TO_PGM, file, expected);
      decode_and_compare(std::string(IMAGEMAGICK) + " {in} -depth 8 PPM:{out}", file, expected, true);
    }
  }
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

TEST_F(Interop, PngThroughPngcheckNetpbmPillowAndImageMagick) {
  for_each_output("png", [](const std::string& file, const Picture& expected) {
    ProcessResult check = run_shell("pngcheck '" + file + "'");
    EXPECT_EQ(check.exit_status, 0) << check.out;
    EXPECT_EQ(check.out.rfind("OK: ", 0), 0u) << check.out;
    decode_and_compare("pngtopnm {in} > {out}", file, expected);
    decode_and_compare(pillow(), file, expected);
    decode_and_compare(std::string(IMAGEMAGICK) + " {in} -depth 8 PGM:{out}", file, expected);
  });
}

// SVG outlines rendered back at the picture's size by librsvg, valid XML
// by libxml2.
TEST_F(Interop, SvgThroughRsvgAndXmllint) {
  for_each_output("svg", [](const std::string& file, const Picture& expected) {
    ProcessResult check = run_shell("xmllint --noout '" + file + "'");
    EXPECT_EQ(check.exit_status, 0) << check.err;
    const std::string size = "-w " + std::to_string(expected.width) + " -h " + std::to_string(expected.height);
    decode_and_compare("rsvg-convert " + size + " -b white {in} | pngtopnm > {out}", file, expected);
  });
}

// Sizes at the edges of the row coding, one picture in many IDAT chunks, and
// the densities read back from pHYs by two readers.
TEST_F(Interop, PngEdgeSizesAndDensities) {
  const struct {
    int width, height;
  } sizes[] = {{1, 3}, {7, 5}, {8, 5}, {9, 5}, {20, 7}, {65535, 2}, {1, 65535}, {2000, 2000}};
  for (const auto& size : sizes) {
    const std::string name = "EDGE" + std::to_string(size.width) + "X" + std::to_string(size.height);
    const Picture picture = random_picture(size.width, size.height, static_cast<unsigned>(size.width + size.height));
    write_file(dir->file(name + ".art"), make_art(picture));
    ProcessResult r = run_pubcvt(dir->path(), {name, "/fn", "/x300", "/y150"});
    ASSERT_EQ(r.exit_status, 0) << name << r.err;
    const std::string file = dir->file(name + ".png");
    ProcessResult check = run_shell("pngcheck -v '" + file + "'");
    EXPECT_EQ(check.exit_status, 0) << check.out;
    EXPECT_NE(check.out.find("11811x5906 pixels/meter"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("No errors detected"), std::string::npos) << check.out;
    decode_and_compare("pngtopnm {in} > {out}", file, picture);
    decode_and_compare(pillow(), file, picture);
    ProcessResult dpi = run_shell(std::string(SYSTEM_PYTHON) + " -c \"from PIL import Image; d = Image.open('" + file +
                                  "').info['dpi']; print(round(d[0]), round(d[1]))\"");
    EXPECT_EQ(dpi.out, "300 150\n") << name << dpi.err;
  }
}

TEST_F(Interop, ManuscriptBitAndRleThroughTheFormatReader) {
  for (const char* extension : {"bit", "rle"}) {
    for_each_output(extension, [&](const std::string& file, const Picture& expected) {
      ManuscriptFile m = read_manuscript(read_file(file));
      ASSERT_EQ(m.error, "");
      EXPECT_FALSE(m.needless_split);
      EXPECT_EQ(m.letter, extension[0] == 'b' ? 'B' : 'R');
      EXPECT_EQ(m.row_length, (expected.width + 7) / 8);
      EXPECT_EQ(m.height, expected.height);
      // The pixels beyond the width are white, or black in reverse video.
      const bool reversed = file.find("_V.") != std::string::npos;
      Picture within;
      within.width = expected.width;
      within.height = expected.height;
      for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < 8 * m.row_length; ++x) {
          if (x < expected.width)
            within.black.push_back(m.black(x, y));
          else
            ASSERT_EQ(m.black(x, y), reversed) << "edge pixel " << x << "," << y;
        }
      EXPECT_EQ(picture_difference(expected, within), "");
    });
  }
}

}  // namespace
