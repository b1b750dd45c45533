// The exact-outline SVG writer: path data of small pictures written out in
// full, the document around it, the title's escaping, the sizes in inches,
// bands cut in a picture of many open outlines, and a picture that ends
// early.
#include <gtest/gtest.h>

#include <algorithm>

#include "converter/writers/svg_document.h"
#include "converter/writers/svg_outline_writer.h"
#include "tests/support/format_decoders.h"
#include "tests/support/writer_runner.h"

namespace {

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A picture from rows of '#' (black) and '.' (white).
Picture drawn(const std::vector<std::string>& rows) {
  Picture picture;
  picture.height = static_cast<int>(rows.size());
  picture.width = static_cast<int>(rows[0].size());
  for (const std::string& row : rows)
    for (char c : row) picture.black.push_back(c == '#');
  return picture;
}

// The d attributes of every path, one after the other, separated by "|".
std::string path_data(const std::string& svg) {
  std::string all;
  for (size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
    const size_t start = at + 4;
    all += (all.empty() ? "" : "|") + svg.substr(start, svg.find('"', start) - start);
  }
  return all;
}

// The file, filled by the even-odd rule or by the nonzero one, shows the
// picture (reversed).
void expect_shows(const WriterRun& run, const Picture& picture, bool reverse, bool nonzero = false) {
  const DecodedPicture decoded = decode_svg_outlines(run.output, nonzero);
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.width, picture.width);
  ASSERT_EQ(decoded.height, picture.height);
  const size_t row_length = (static_cast<size_t>(picture.width) + 7) / 8;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const bool black =
          (decoded.rows[static_cast<size_t>(y) * row_length + static_cast<size_t>(x) / 8] >> (7 - x % 8) & 1) != 0;
      ASSERT_EQ(black, picture.at(x, y) != reverse) << x << "," << y;
    }
}

// Noise of every density of black, odd and even sizes, one row and one
// column: the outlines fill exactly the black pixels, and with reverse
// video the white ones, by either rule: holes run the other way round.
TEST(SvgOutlines, NoiseFilledBackExactly) {
  const struct {
    int width, height, black_percent;
  } cases[] = {{1, 1, 50},   {1, 9, 50},    {9, 1, 50},     {64, 3, 50},  {65, 7, 20},
               {77, 31, 50}, {128, 40, 80}, {203, 150, 50}, {300, 90, 5}, {17, 300, 95}};
  for (const auto& c : cases)
    for (bool reverse : {false, true}) {
      const Picture noise =
          random_picture(c.width, c.height, static_cast<unsigned>(c.width * 7 + c.height), c.black_percent);
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (reverse ? " reversed" : ""));
      const WriterRun run = run_writer(FORMAT_SVG, make_art(noise), reverse);
      ASSERT_EQ(run.trailer_result, 1);
      expect_shows(run, noise, reverse);
      expect_shows(run, noise, reverse, true);
    }
}

TEST(SvgOutlines, PathDataOfSmallPictures) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    const char* data;
  } cases[] = {
      {"a pixel", {"#"}, "M0 0h1v1h-1z"},
      {"a pixel inside white", {"...", ".#.", "..."}, "M1 1h1v1h-1z"},
      {"a checkerboard", {"#.#", ".#.", "#.#"}, "M0 0h1v1h-1zM2 0h1v1h-1zM1 1h1v1h-1zM0 2h1v1h-1zM2 2h1v1h-1z"},
      {"a ring with a hole", {"###", "#.#", "###"}, "M1 1v1h1v-1zM0 0h3v3h-3z"},
      {"a ring of two holes", {"#####", "#.#.#", "#####"}, "M1 1v1h1v-1zM3 1v1h1v-1zM0 0h5v3h-5z"},
      {"pixels touching down right", {"#.", ".#"}, "M0 0h1v1h-1zM1 1h1v1h-1z"},
      {"pixels touching down left", {".#", "#."}, "M1 0h1v1h-1zM0 1h1v1h-1z"},
      {"a full row", {"#################"}, "M0 0h17v1h-17z"},
      {"an empty picture", {"....", "...."}, ""},
      {"a staircase", {"#..", "##.", "###"}, "M0 0h1v1h1v1h1v1h-3z"},
      {"an L", {"#.", "#.", "##"}, "M0 0h1v2h1v1h-2z"},
      {"a U, open above", {"#.#", "#.#", "###"}, "M0 0h1v2h1v-2h1v3h-3z"},
      {"a hole touching its ring at a corner", {"##.", "#.#", ".##"}, "M0 0h2v1h-1v1h-1zM2 1h1v2h-2v-1h1z"},
      {"a column", {"#", "#", "#", "#"}, "M0 0h1v4h-1z"},
  };
  for (const auto& c : cases) {
    const WriterRun run = run_writer(FORMAT_SVG, make_art(drawn(c.rows)));
    ASSERT_EQ(run.trailer_result, 1) << c.what;
    EXPECT_EQ(path_data(text_of(run.output)), c.data) << c.what;
  }
}

TEST(SvgOutlines, TheWidestRow) {
  const struct {
    const char* what;
    Bytes row;
    const char* data;
  } cases[] = {
      {"black", Bytes(8192, 0x00), "M0 0h65535v1h-65535z"},
      {"white but its last pixel", concat({Bytes(8191, 0xFF), hex("FD")}), "M65534 0h1v1h-1z"},
  };
  for (const auto& c : cases) {
    const WriterRun run = run_writer(FORMAT_SVG, art_file(65535, 1, c.row));
    ASSERT_EQ(run.trailer_result, 1) << c.what;
    EXPECT_EQ(path_data(text_of(run.output)), c.data) << c.what;
  }
}

TEST(SvgOutlines, TheWholeDocument) {
  svg_set_title("LOGO");
  const Bytes art = art_file(10, 2, hex("00 3F FF FF"));  // 10 black pixels over 10 white ones
  const WriterRun plain = run_writer(FORMAT_SVG, art);
  EXPECT_EQ(text_of(plain.output),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0.138889in\" height=\"0.027778in\" "
            "viewBox=\"0 0 10 2\" preserveAspectRatio=\"none\">\n<title>LOGO</title>\n"
            "<path fill=\"black\" fill-rule=\"evenodd\" d=\"M0 0h10v1h-10z\"/>\n</svg>\n");
  const WriterRun reversed = run_writer(FORMAT_SVG, art, true, 300, 150);
  EXPECT_EQ(text_of(reversed.output),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0.033333in\" height=\"0.013333in\" "
            "viewBox=\"0 0 10 2\" preserveAspectRatio=\"none\">\n<title>LOGO</title>\n"
            "<rect width=\"10\" height=\"2\"/>\n"
            "<path fill=\"white\" fill-rule=\"evenodd\" d=\"M0 0h10v1h-10z\"/>\n</svg>\n");
  svg_set_title("");
  const WriterRun untitled = run_writer(FORMAT_SVG, art_file(1, 1, hex("FF 00")), false, 1, 2);
  EXPECT_EQ(text_of(untitled.output),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"0.5in\" "
            "viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\">\n</svg>\n");
}

TEST(SvgDocument, SizesInInches) {
  const struct {
    uint32_t pixels;
    uint16_t density;
    const char* inches;
  } cases[] = {
      {640, 72, "8.888889"}, {150, 300, "0.5"}, {72, 72, "1"},      {1, 65535, "0.000015"},
      {65535, 1, "65535"},   {3, 8, "0.375"},   {1, 1000, "0.001"}, {1, 40000, "0.000025"},
  };
  for (const auto& c : cases) EXPECT_EQ(svg_inches(c.pixels, c.density), c.inches) << c.pixels << " at " << c.density;
}

TEST(SvgDocument, TitlesEscaped) {
  const struct {
    std::string name;
    std::string text;
  } cases[] = {
      {"LOGO", "LOGO"},
      {"a&b<c>d\"e'", "a&amp;b&lt;c&gt;d\"e'"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},              // UTF-8 kept
      {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},  // Latin-1 is no UTF-8
      {"a\x01\x1B"
       "b",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},                                                     // no control characters in XML
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate's bytes
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xC3", "\xEF\xBF\xBD"},  // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(svg_escaped_text(c.name), c.text) << c.name;
}

TEST(SvgDocument, TitleFromAFileName) {
  const struct {
    const char* file;
    const char* title;
  } cases[] = {
      {"LOGO.art", "LOGO"}, {"pics/LOGO.ART", "LOGO"}, {"C:LOGO", "LOGO"}, {"a\\b.c.art", "b.c"}, {"-v.art", "-v"},
  };
  for (const auto& c : cases) EXPECT_EQ(svg_title_from_file_name(c.file), c.title) << c.file;
}

// Diagonal stripes keep thousands of outlines open with corners on every
// row: the bound on corners kept cuts the picture into bands, each its own
// path, every band's outlines closed along its lower edge.
TEST(SvgOutlines, ManyOpenOutlinesCutIntoBands) {
  Picture stripes;
  stripes.width = 4000;
  stripes.height = 200;
  for (int y = 0; y < stripes.height; ++y)
    for (int x = 0; x < stripes.width; ++x) stripes.black.push_back((x + y) / 2 % 2 == 0);
  const WriterRun run = run_writer(FORMAT_SVG, make_art(stripes));
  ASSERT_EQ(run.trailer_result, 1);
  expect_shows(run, stripes, false);
  expect_shows(run, stripes, false, true);
  const std::string data = path_data(text_of(run.output));
  // About 4000 corners a row are kept: some 65 rows a band.
  const size_t bands = static_cast<size_t>(std::count(data.begin(), data.end(), '|')) + 1;
  EXPECT_GE(bands, 3u);
  EXPECT_LE(bands, 4u);
}

TEST(SvgOutlines, APictureEndingEarlyKeepsItsRows) {
  const WriterRun run = run_writer(FORMAT_SVG, art_file(16, 3, hex("00 FF F0 0F 12")));
  EXPECT_EQ(run.header_result, 1);
  EXPECT_EQ(run.image_result, 0);
  EXPECT_EQ(path_data(text_of(run.output)), "M0 0h8v1h4v1h-8v-1h-4z");
}

}  // namespace
