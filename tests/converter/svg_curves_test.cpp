// Traced outlines (/fc) judged against the program potrace (-s -t 0, which
// keeps every area) on a set of clip-art pictures: shapes, strokes,
// dithering, specks and the sample. Each SVG is rendered back at the
// picture's own size by rsvg-convert and read at half grey. Over the set
// the traced outlines may differ from the picture in no more pixels and
// use no more segments than potrace's, no area of black may vanish, and
// each picture stays within the set's bound. The figures are printed.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/pnm.h"
#include "tests/support/pubcvt_runner.h"
#include "tests/support/test_files.h"

namespace {

Picture blank(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.black.assign(size_t(width) * size_t(height), false);
  return p;
}

void paint(Picture& p, bool (*ink)(int, int)) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.black[size_t(y) * size_t(p.width) + size_t(x)] = ink(x, y);
}

// A ring, a square, a triangle and an ellipse.
Picture shapes() {
  Picture p = blank(211, 197);
  paint(p, [](int x, int y) {
    const int d = (x - 60) * (x - 60) + (y - 60) * (y - 60);
    if (d < 45 * 45 && d >= 20 * 20) return true;
    if (x >= 130 && x < 190 && y >= 20 && y < 80) return true;
    if (y > 100 && y < 180 && std::abs(x - 160) < (y - 100) * 0.6) return true;
    return ((x - 60) / 50.0) * ((x - 60) / 50.0) + ((y - 150) / 25.0) * ((y - 150) / 25.0) < 1;
  });
  return p;
}

// Lines from 1 to 4 pixels wide at eight angles.
Picture strokes() {
  Picture p = blank(201, 203);
  paint(p, [](int x, int y) {
    for (int k = 0; k < 8; ++k) {
      const double a = k * 3.14159265358979323846 / 16;
      const double d = std::fabs((x - 100) * std::sin(a) - (y - 100) * std::cos(a));
      const double r = std::hypot(x - 100, y - 100);
      if (d < 0.6 + k * 0.4 && r > 10 && r < 95) return true;
    }
    return false;
  });
  return p;
}

// An ordered dither of a grey ramp, darker in a disc.
Picture dithering() {
  Picture p = blank(161, 121);
  paint(p, [](int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double level = x / 160.0 * 16 * ((x - 80) * (x - 80) + (y - 60) * (y - 60) < 50 * 50 ? 1 : 0.5);
    return bayer[y % 4][x % 4] < level;
  });
  return p;
}

// Single pixels and three-pixel specks scattered.
Picture specks() {
  Picture p = blank(150, 100);
  std::mt19937 random(7);
  auto set = [&](int x, int y) {
    if (x < p.width && y < p.height) p.black[size_t(y) * size_t(p.width) + size_t(x)] = true;
  };
  for (int k = 0; k < 300; ++k) set(int(random() % 150), int(random() % 100));
  for (int k = 0; k < 40; ++k) {
    const int x = int(random() % 150), y = int(random() % 100);
    set(x, y), set(x + 1, y), set(x, y + 1);
  }
  return p;
}

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The numbers after each command of path data, counted by hand: a
// number is an optional sign, digits with at most one point, an exponent.
size_t segments_in(const std::string& data) {
  size_t segments = 0, numbers = 0;
  char command = 0;
  auto close_command = [&] {
    switch (std::tolower(command)) {
      case 'c': segments += numbers / 6; break;
      case 'l': segments += numbers / 2; break;
      case 'h':
      case 'v': segments += numbers; break;
      case 'm': segments += numbers > 2 ? numbers / 2 - 1 : 0; break;  // pairs after the first are lines
      case 'z': segments += 1; break;
    }
    numbers = 0;
  };
  for (size_t k = 0; k < data.size();) {
    const char c = data[k];
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e') {
      close_command();
      command = c;
      ++k;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+') {
      ++numbers;
      bool point = c == '.';
      ++k;
      while (k < data.size()) {
        const char d = data[k];
        if (std::isdigit(static_cast<unsigned char>(d))) {
          ++k;
        } else if (d == '.' && !point) {
          point = true, ++k;
        } else if (d == 'e') {
          k += (k + 1 < data.size() && data[k + 1] == '-') ? 2u : 1u;
        } else {
          break;
        }
      }
    } else {
      ++k;
    }
  }
  close_command();
  return segments;
}

// Segments of all the path data of an SVG: a curve or a line each, and
// each closing z.
size_t segments_of(const std::string& svg) {
  size_t segments = 0;
  for (size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
    const size_t start = at + 4;
    segments += segments_in(svg.substr(start, svg.find('"', start) - start));
  }
  return segments;
}

size_t differing_pixels(const Picture& a, const Picture& b) {
  size_t count = 0;
  for (size_t k = 0; k < a.black.size(); ++k) count += a.black[k] != b.black[k];
  return count;
}

// The 8-connected areas of black with no pixel black in the rendering.
size_t lost_areas(const Picture& picture, const Picture& rendered) {
  std::vector<int> seen(picture.black.size(), 0);
  size_t lost = 0;
  for (size_t start = 0; start < picture.black.size(); ++start) {
    if (!picture.black[start] || seen[start]) continue;
    bool kept = false;
    std::vector<size_t> todo{start};
    seen[start] = 1;
    while (!todo.empty()) {
      const size_t at = todo.back();
      todo.pop_back();
      kept = kept || rendered.black[at];
      const int x = int(at % size_t(picture.width)), y = int(at / size_t(picture.width));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
          const size_t next = size_t(ny) * size_t(picture.width) + size_t(nx);
          if (picture.black[next] && !seen[next]) seen[next] = 1, todo.push_back(next);
        }
    }
    lost += !kept;
  }
  return lost;
}

// Boundary edges between a black and a white pixel (the picture's edge white).
size_t boundary_edges(const Picture& p) {
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < p.width && y < p.height && p.at(x, y); };
  size_t edges = 0;
  for (int y = -1; y < p.height; ++y)
    for (int x = -1; x < p.width; ++x) edges += size_t{at(x, y) != at(x + 1, y)} + size_t{at(x, y) != at(x, y + 1)};
  return edges;
}

Picture rendered(const TempDir& dir, const std::string& svg, const Picture& like, const std::string& name) {
  const std::string pnm = dir.file(name + ".pnm");
  const ProcessResult r = run_shell("rsvg-convert -w " + std::to_string(like.width) + " -h " +
                                    std::to_string(like.height) + " -b white '" + svg + "' | pngtopnm > '" + pnm + "'");
  EXPECT_EQ(r.exit_status, 0) << name << ": " << r.err;
  return read_pnm(pnm);
}

struct Measures {
  size_t differing = 0, segments = 0, lost = 0;
};

TEST(SvgCurves, AgainstPotraceOnClipArt) {
  TempDir dir;
  const Picture sample_picture = [&] {
    write_file(dir.file("given.art"), read_file(std::string(TESTS_DIR) + "/../examples/sample.art"));
    const ProcessResult r = run_pubcvt(dir.path(), {"given.art", "/fn", "sample.png"});
    EXPECT_EQ(r.exit_status, 0) << r.out;
    EXPECT_EQ(run_shell("pngtopnm '" + dir.file("sample.png") + "' > '" + dir.file("sample.pbm") + "'").exit_status, 0);
    return read_pnm(dir.file("sample.pbm"));
  }();
  const struct {
    const char* name;
    Picture picture;
  } set[] = {{"shapes", shapes()}, {"strokes", strokes()},     {"dithering", dithering()},
             {"specks", specks()}, {"sample", sample_picture}, {"noise", random_picture(64, 48, 3, 30)}};
  Measures ours_total, theirs_total;
  for (const auto& item : set) {
    SCOPED_TRACE(item.name);
    const Picture& picture = item.picture;
    ASSERT_GT(picture.width, 0);
    const std::string name = item.name;
    write_file(dir.file(name + ".art"), make_art(picture));
    write_pbm(picture, dir.file(name + ".pbm"));
    const ProcessResult ours_run = run_pubcvt(dir.path(), {name + ".art", "/fc", name + ".svg"});
    ASSERT_EQ(ours_run.exit_status, 0) << ours_run.out;
    const ProcessResult theirs_run =
        run_process({"potrace", "-s", "-t", "0", dir.file(name + ".pbm"), "-o", dir.file(name + ".potrace.svg")});
    ASSERT_EQ(theirs_run.exit_status, 0) << "potrace: " << theirs_run.err;
    EXPECT_EQ(run_shell("xmllint --noout '" + dir.file(name + ".svg") + "'").exit_status, 0);
    const Picture ours = rendered(dir, dir.file(name + ".svg"), picture, name);
    const Picture theirs = rendered(dir, dir.file(name + ".potrace.svg"), picture, name + ".potrace");
    ASSERT_EQ(ours.black.size(), picture.black.size());
    ASSERT_EQ(theirs.black.size(), picture.black.size());
    const Measures o{differing_pixels(picture, ours), segments_of(text_of(read_file(dir.file(name + ".svg")))),
                     lost_areas(picture, ours)};
    const Measures t{differing_pixels(picture, theirs),
                     segments_of(text_of(read_file(dir.file(name + ".potrace.svg")))), lost_areas(picture, theirs)};
    printf(
        "%-10s %3dx%-3d  differing pixels %5zu (potrace %5zu)  segments %5zu (potrace %5zu)  areas lost %zu (potrace "
        "%zu)\n",
        item.name, picture.width, picture.height, o.differing, t.differing, o.segments, t.segments, o.lost, t.lost);
    // The set's bound: a pixel changed for every fourth edge between black and white.
    EXPECT_LE(o.differing * 4, boundary_edges(picture));
    EXPECT_EQ(o.lost, 0u);
    ours_total.differing += o.differing, ours_total.segments += o.segments, ours_total.lost += o.lost;
    theirs_total.differing += t.differing, theirs_total.segments += t.segments, theirs_total.lost += t.lost;
  }
  printf(
      "set        differing pixels %5zu (potrace %5zu)  segments %5zu (potrace %5zu)  areas lost %zu (potrace %zu)\n",
      ours_total.differing, theirs_total.differing, ours_total.segments, theirs_total.segments, ours_total.lost,
      theirs_total.lost);
  EXPECT_LE(ours_total.differing, theirs_total.differing);
  EXPECT_LE(ours_total.segments, theirs_total.segments);
}

// A square keeps its four corners exactly: four lines and no curve, as
// the exact outline has them; ".svg" alone still asks for that one.
TEST(SvgCurves, SquareCornersStayCorners) {
  TempDir dir;
  Picture square = blank(30, 30);
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 25; ++x) square.black[size_t(y) * 30 + size_t(x)] = true;
  write_file(dir.file("square.art"), make_art(square));
  ASSERT_EQ(run_pubcvt(dir.path(), {"square.art", "/fc", "traced.svg"}).exit_status, 0);
  ASSERT_EQ(run_pubcvt(dir.path(), {"square.art", "exact.svg"}).exit_status, 0);
  auto path_data = [&](const std::string& file) {
    const std::string svg = text_of(read_file(dir.file(file)));
    const size_t at = svg.find(" d=\"");
    return at == std::string::npos ? svg : svg.substr(at + 4, svg.find('"', at + 4) - at - 4);
  };
  EXPECT_EQ(path_data("traced.svg"), "M15 5l-10 0 0 20 20 0 0-20z");
  EXPECT_EQ(path_data("exact.svg").find_first_of("cl"), std::string::npos) << path_data("exact.svg");
}

}  // namespace
