// SVG outlines as renderers show them: large generated pictures rendered
// back at their size by librsvg, Chromium and Firefox, pixel for pixel the ART,
// with and without reverse video, at unequal densities; and the largest
// picture traced in flat memory, its paths still short enough for libxml2.
#include <gtest/gtest.h>

#include "tests/support/largest_picture.h"
#include "tests/support/pnm.h"
#include "tests/support/pubcvt_runner.h"
#include "tests/support/run_process.h"
#include "tests/support/test_files.h"

namespace {

struct RenderCase {
  const char* name;
  Picture picture;
  std::vector<std::string> switches;
};

// Diagonal stripes `half` pixels wide and apart: thousands of outlines
// open on every row, corners on each, so that the picture is written in
// bands.
Picture stripes(int width, int height, int half) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.black.push_back((x + y) / half % 2 == 0);
  return picture;
}

// The pictures, with the largest only when `largest` (the page shots of
// Chromium stay small).
std::vector<RenderCase> render_cases(bool largest) {
  std::vector<RenderCase> cases;
  if (largest) cases.push_back({"SHAPES", shapes_picture(4000, 4000), {"/fs"}});
  std::vector<RenderCase> rest = {
      {"NOISE", random_picture(611, 301, 3), {"/fs", "/x150", "/y75"}},
      {"NOISE_V", random_picture(611, 301, 3), {"/fs", "/v", "/x75", "/y150"}},
      {"SPARSE_V", random_picture(333, 201, 4, 8), {"/fs", "/v"}},
      {"STRIPES", stripes(4000, 300, 2), {"/fs", "/x300", "/y150"}},
  };
  cases.insert(cases.end(), rest.begin(), rest.end());
  return cases;
}

Picture expected_of(const RenderCase& c) {
  Picture expected = c.picture;
  for (const std::string& s : c.switches)
    if (s == "/v") expected.black.flip();
  return expected;
}

std::string svg_made(const TempDir& dir, const RenderCase& c) {
  write_file(dir.file(std::string(c.name) + ".art"), make_art(c.picture));
  std::vector<std::string> args = {c.name};
  args.insert(args.end(), c.switches.begin(), c.switches.end());
  ProcessResult r = run_pubcvt(dir.path(), args);
  EXPECT_EQ(r.exit_status, 0) << c.name << ": " << r.err;
  return dir.file(std::string(c.name) + ".svg");
}

TEST(SvgRendering, LibrsvgShowsThePixels) {
  TempDir dir;
  for (const RenderCase& c : render_cases(true)) {
    const std::string svg = svg_made(dir, c), pnm = svg + ".pnm";
    ProcessResult lint = run_shell("xmllint --noout '" + svg + "'");
    EXPECT_EQ(lint.exit_status, 0) << c.name << ": " << lint.err;
    const std::string size = std::to_string(c.picture.width) + " -h " + std::to_string(c.picture.height);
    ProcessResult r = run_shell("rsvg-convert -w " + size + " -b white '" + svg + "' | pngtopnm > '" + pnm + "'");
    ASSERT_EQ(r.exit_status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(picture_difference(expected_of(c), read_pnm(pnm)), "") << c.name;
  }
}

// The command line of a browser that shoots the page `page` at w by h
// pixels into `shot`.
struct Browser {
  const char* name;
  std::vector<std::string> (*command)(const std::string& page, const std::string& shot, const std::string& w,
                                      const std::string& h);
};

const Browser BROWSERS[] = {
    {"chromium",
     [](const std::string& page, const std::string& shot, const std::string& w, const std::string& h) {
       return std::vector<std::string>{"/usr/bin/chromium",
                                       "--headless",
                                       "--no-sandbox",
                                       "--disable-gpu",
                                       "--hide-scrollbars",
                                       "--force-device-scale-factor=1",
                                       "--window-size=" + w + "," + h,
                                       "--screenshot=" + shot,
                                       "file://" + page};
     }},
    {"firefox",
     [](const std::string& page, const std::string& shot, const std::string& w, const std::string& h) {
       return std::vector<std::string>{"/usr/bin/firefox-esr",         "--headless",    "--screenshot", shot,
                                       "--window-size=" + w + "," + h, "file://" + page};
     }},
};

// Each SVG as an image of exactly its size in pixels on a page of that
// size, shot by headless Chromium and Firefox.
TEST(SvgRendering, BrowsersShowThePixels) {
  TempDir dir;
  for (const Browser& browser : BROWSERS)
    for (const RenderCase& c : render_cases(false)) {
      const std::string svg = svg_made(dir, c), page = svg + ".html", shot = svg + "." + browser.name + ".png";
      const std::string w = std::to_string(c.picture.width), h = std::to_string(c.picture.height);
      const std::string html = "<!DOCTYPE html><body style=\"margin:0;background:white\"><img src=\"" +
                               std::string(c.name) + ".svg\" style=\"display:block;width:" + w + "px;height:" + h +
                               "px\"></body>";
      write_file(page, Bytes(html.begin(), html.end()));
      ProcessOptions options;
      options.timeout_seconds = 120;
      options.environment = {"HOME=" + dir.path()};  // Firefox's profile
      ProcessResult r = run_process(browser.command(page, shot, w, h), options);
      ASSERT_EQ(r.exit_status, 0) << browser.name << " " << c.name << ": " << r.err;
      ProcessResult decode = run_shell("pngtopnm '" + shot + "' > '" + shot + ".pnm'");
      ASSERT_EQ(decode.exit_status, 0) << decode.err;
      EXPECT_EQ(picture_difference(expected_of(c), read_pnm(shot + ".pnm")), "") << browser.name << " " << c.name;
    }
}

// Past 8 MB of paths the bands are kept short. libxml2 may stop at
// 10,000,000 bytes into a document whose attributes are longer than about
// 64 KB (where, depends on how its reads fall), never with shorter ones.
TEST(SvgRendering, ALongDocumentStaysReadable) {
  TempDir dir;
  const RenderCase c{"LONG", stripes(4000, 2400, 4), {"/fs"}};
  const std::string svg = svg_made(dir, c);
  const Bytes bytes = read_file(svg);
  const std::string text(bytes.begin(), bytes.end());
  ASSERT_GT(text.size(), 11000000u);
  for (size_t p = text.find("<path ", 10000000); p != std::string::npos; p = text.find("<path ", p + 1))
    ASSERT_LT(text.find('>', p) - p, 64000u) << "the path at " << p;
  ProcessResult lint = run_shell("xmllint --noout '" + svg + "'");
  EXPECT_EQ(lint.exit_status, 0) << lint.err.substr(0, 2000);
}

// 65535 by 65535 pixels (512 MB of rows, a sparse file): 128 rows of
// diagonal stripes across the whole width, cut into bands by the bound on
// corners kept, then black. Traced in flat memory (PEAK_MEMORY_KB; more
// under the sanitizers, whose runtime comes on top), and every path short
// enough for libxml2, which takes at most 10,000,000 bytes in an attribute.
TEST(SvgRendering, TheLargestPictureInFlatMemory) {
  TempDir dir;
  std::vector<Bytes> stripes_rows(128, Bytes(8192));
  for (size_t y = 0; y < stripes_rows.size(); ++y)
    for (size_t x = 0; x < 65536; ++x)
      if ((x + y) / 32 % 2 != 0) stripes_rows[y][x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  ASSERT_TRUE(write_largest_art(dir.file("HUGE.art"), stripes_rows));
  ProcessOptions options;
  options.directory = dir.path();
  options.timeout_seconds = 120;
  ProcessResult r = run_process({"/usr/bin/time", "-v", PUBCVT_PATH, "HUGE", "/fs"}, options);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const long kilobytes = peak_resident_kilobytes(r.err);
  ASSERT_GT(kilobytes, 0) << r.err;
  EXPECT_LT(kilobytes, PEAK_MEMORY_KB);
  const std::string svg = dir.file("HUGE.svg");
  ProcessResult lint = run_shell("xmllint --noout '" + svg + "'");
  EXPECT_EQ(lint.exit_status, 0) << lint.err.substr(0, 2000);
  const Bytes bytes = read_file(svg);
  const std::string text(bytes.begin(), bytes.end());
  size_t paths = 0;
  for (size_t p = text.find("<path "); p != std::string::npos; p = text.find("<path ", p + 1)) ++paths;
  EXPECT_GE(paths, 2u);  // the stripes' bands, then the black below
  EXPECT_EQ(text.substr(text.size() - 7), "</svg>\n");
}

}  // namespace
