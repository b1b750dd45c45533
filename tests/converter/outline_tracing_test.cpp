// The tracer's steps on small pictures: the paths found and their turning,
// the straight reach, corners kept and corners rounded, curve joins, and
// the path data's numbers written as short as they go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "converter/tracing/band_clipping.h"
#include "converter/tracing/outline_tracer.h"
#include "converter/tracing/path_data.h"
#include "converter/tracing/straight_runs.h"

namespace {

// A bitmap from rows of text, '#' for a set pixel.
struct Picture {
  TraceBitmap bitmap;
  explicit Picture(const std::vector<std::string>& rows) {
    trace_bitmap_allocate(bitmap, uint32_t(rows[0].size()), uint32_t(rows.size()));
    for (uint32_t y = 0; y < bitmap.height; ++y) {
      std::vector<uint8_t> bytes((bitmap.width + 7) / 8);
      for (uint32_t x = 0; x < bitmap.width; ++x)
        if (rows[y][x] == '#') bytes[x / 8] = uint8_t(bytes[x / 8] | (0x80u >> (x % 8)));
      trace_bitmap_set_row(bitmap, y, bytes.data(), true);
    }
  }
  ~Picture() { trace_bitmap_release(bitmap); }
};

// A filled square of `side` pixels at (at, at) in a picture of `size`.
std::vector<std::string> square_rows(int size, int at, int side) {
  std::vector<std::string> rows(size_t(size), std::string(size_t(size), '.'));
  for (int y = at; y < at + side; ++y)
    for (int x = at; x < at + side; ++x) rows[size_t(y)][size_t(x)] = '#';
  return rows;
}

struct FoundPath {
  std::vector<GridPoint> points;
  bool hole;
};

std::vector<FoundPath> paths_of(const Picture& picture) {
  std::vector<FoundPath> found;
  PathDecomposition decomposition;
  EXPECT_TRUE(path_decomposition_begin(decomposition, picture.bitmap));
  TracePath path{};
  while (path_decomposition_next(decomposition, path) == 1)
    found.push_back({std::vector<GridPoint>(path.points.items, path.points.items + path.points.count), path.hole});
  trace_array_release(path.points);
  path_decomposition_end(decomposition);
  return found;
}

// Twice the signed area, y downwards: negative for the turning of an outer
// boundary (down the left side first).
long long doubled_area(const std::vector<GridPoint>& points) {
  long long area = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    const GridPoint a = points[k], b = points[(k + 1) % points.size()];
    area += (long long)a.x * b.y - (long long)b.x * a.y;
  }
  return area;
}

std::vector<CurveSegment> traced(const Picture& picture, TraceSettings settings = {}) {
  std::vector<CurveSegment> all;
  PathDecomposition decomposition;
  EXPECT_TRUE(path_decomposition_begin(decomposition, picture.bitmap));
  TracePath path{};
  OutlineTracer tracer{};
  tracer.settings = settings;
  TraceCurve curve{};
  while (path_decomposition_next(decomposition, path) == 1) {
    EXPECT_TRUE(trace_path(tracer, path, curve));
    all.insert(all.end(), curve.segments.items, curve.segments.items + curve.segments.count);
  }
  trace_array_release(curve.segments);
  outline_tracer_release(tracer);
  trace_array_release(path.points);
  path_decomposition_end(decomposition);
  return all;
}

int append_text(const char* text, size_t length, void* context) {
  static_cast<std::string*>(context)->append(text, length);
  return 1;
}

std::string path_data_of(const std::vector<CurveSegment>& segments) {
  std::string text;
  PathDataSink sink;
  path_data_begin(sink, append_text, &text);
  TraceCurve curve{};
  for (const CurveSegment& s : segments) trace_array_push(curve.segments, s);
  path_data_add_curve(sink, curve);
  EXPECT_EQ(path_data_finish(sink), 1);
  trace_array_release(curve.segments);
  return text;
}

TEST(PathDecomposition, PathsHolesAndTheirTurning) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    std::vector<bool> holes;  // of the paths, in the order found
    std::vector<size_t> lengths;
  } cases[] = {
      {"one pixel", {"...", ".#.", "..."}, {false}, {4}},
      {"a row to both edges", {"####"}, {false}, {10}},
      {"a ring and its hole", {"###", "#.#", "###"}, {false, true}, {12, 4}},
      {"diagonal pixels, the rarer colour joined", {"#.", ".#"}, {false}, {8}},
      {"diagonal holes in a block", {"####", "#.##", "##.#", "####"}, {false, true}, {16, 8}},
      {"an island in a hole", {"#####", "#...#", "#.#.#", "#...#", "#####"}, {false, true, false}, {20, 12, 4}},
      {"no pixel", {"...", "..."}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture(c.rows);
    const std::vector<FoundPath> paths = paths_of(picture);
    ASSERT_EQ(paths.size(), c.holes.size());
    for (size_t k = 0; k < paths.size(); ++k) {
      EXPECT_EQ(paths[k].hole, c.holes[k]);
      EXPECT_EQ(paths[k].points.size(), c.lengths[k]);
      // Holes wind the other way, so the nonzero rule leaves them empty.
      EXPECT_EQ(doubled_area(paths[k].points) > 0, c.holes[k]);
      for (size_t p = 0; p < paths[k].points.size(); ++p) {
        const GridPoint a = paths[k].points[p], b = paths[k].points[(p + 1) % paths[k].points.size()];
        EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1);
      }
    }
  }
}

TEST(StraightReach, StairsAndCorners) {
  // The boundary of a 3x1 row: 8 points, corners at 0, 1, 4 and 5.
  const std::vector<GridPoint> row = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}};
  TraceArray<size_t> reach;
  ASSERT_TRUE(straight_reach(row.data(), row.size(), reach));
  // Point 0 reaches (3, 0): the line y = 0 passes within 1 of the bottom
  // side; one step on, all four directions are used. Point 1 stops at
  // (2, 0), as the line from (0, 1) to (1, 0) misses (3, 1) by more than 1.
  // The row is its own half-turn, so points 4 to 7 reach as 0 to 3 do.
  const size_t expected[] = {5, 6, 6, 8, 9, 10, 10, 12};
  for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(reach.items[i], expected[i]) << "point " << i;
  trace_array_release(reach);
}

TEST(Tracing, SquareCornersStayCorners) {
  for (int side : {12, 20, 41}) {
    SCOPED_TRACE(side);
    const Picture picture(square_rows(side + 6, 3, side));
    const std::vector<CurveSegment> segments = traced(picture);
    ASSERT_EQ(segments.size(), 4u);
    for (const CurveSegment& s : segments) {
      EXPECT_TRUE(s.corner);
      const double x = s.control1.x, y = s.control1.y;
      EXPECT_TRUE(std::fabs(x - 3) < 1e-9 || std::fabs(x - 3 - side) < 1e-9) << x;
      EXPECT_TRUE(std::fabs(y - 3) < 1e-9 || std::fabs(y - 3 - side) < 1e-9) << y;
    }
  }
}

TEST(Tracing, APixelIsRoundedWithinItsSquare) {
  const Picture picture({"...", ".#.", "..."});
  const std::vector<CurveSegment> segments = traced(picture);
  ASSERT_EQ(segments.size(), 4u);
  Point2 start = segments.back().end;
  for (const CurveSegment& s : segments) {
    EXPECT_FALSE(s.corner);
    for (double t = 0; t <= 1; t += 0.125) {
      const Point2 p = bezier_point(start, s.control1, s.control2, s.end, t);
      const double r = std::hypot(p.x - 1.5, p.y - 1.5);
      EXPECT_GT(r, 0.4);
      EXPECT_LE(r, 0.5 + 1e-9);
    }
    start = s.end;
  }
}

TEST(Tracing, CurveOptimisationJoinsADisc) {
  std::vector<std::string> rows(40, std::string(40, '.'));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x - 19.5) * (x - 19.5) + (y - 19.5) * (y - 19.5) < 16 * 16) rows[size_t(y)][size_t(x)] = '#';
  const Picture picture(rows);
  TraceSettings plain;
  plain.optimise_curves = false;
  const size_t before = traced(picture, plain).size(), after = traced(picture).size();
  EXPECT_LT(after, before);
  EXPECT_GE(after, 3u);  // no Bézier turns half a turn
  // The joined curves stay on the circle within the tolerance and a pixel's rounding.
  const std::vector<CurveSegment> segments = traced(picture);
  Point2 start = segments.back().end;
  for (const CurveSegment& s : segments) {
    for (double t = 0; t <= 1; t += 0.0625) {
      const Point2 p = bezier_point(start, s.control1, s.control2, s.end, t);
      EXPECT_NEAR(std::hypot(p.x - 20, p.y - 20), 16, 0.75);
    }
    start = s.end;
  }
}

TEST(PathData, NumbersAsShortAsTheyGo) {
  const struct {
    const char* name;
    std::vector<CurveSegment> segments;
    const char* text;
  } cases[] = {
      {"an edge between two corners is one line",
       {{true, {1, 0}, {1, 0}, {1, 2.5}, {}, 0}, {true, {0, 2.5}, {0, 2.5}, {0, 0}, {}, 0}},
       "M0 0l1 0-1 2.5z"},
      {"a curve, its points relative to its start",
       {{false, {2.25, 1}, {3, 1.75}, {3, 3}, {}, 0}, {true, {1.5, 3}, {1.5, 3}, {1.5, 1}, {}, 0}},
       "M1.5 1c.75 0 1.5.75 1.5 2l-1.5 0 0-2z"},
      {"points after points need no blank",
       {{false, {0.25, 0.5}, {0.75, 0.5}, {1.01, 0.99}, {}, 0}, {true, {0, 1}, {0, 1}, {0, 0}, {}, 0}},
       "M0 0c.25.5.75.5 1.01.99l-1.01.01 0-1z"},
      {"rounding to hundredths never drifts",
       {{true, {0.333, 0}, {0.333, 0}, {0.5, 0.5}, {}, 0},
        {true, {0.666, 1}, {0.666, 1}, {0.8, 0.5}, {}, 0},
        {true, {0.999, 0}, {0.999, 0}, {0, 0}, {}, 0}},
       "M0 0l.33 0 .34 1 .33-1z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path_data_of(c.segments), c.text);
  }
}

// The outline as a polygon, each Bézier in 64 straight steps.
std::vector<Point2> flattened(const CurveSegment* segments, size_t count) {
  std::vector<Point2> points;
  Point2 at = segments[count - 1].end;
  for (size_t k = 0; k < count; ++k) {
    const CurveSegment& s = segments[k];
    if (s.corner) {
      points.push_back(s.control1);
      points.push_back(s.end);
    } else {
      for (int step = 1; step <= 64; ++step)
        points.push_back(bezier_point(at, s.control1, s.control2, s.end, step / 64.0));
    }
    at = s.end;
  }
  return points;
}

// Crossings of the ray from p to the right: odd inside, by the even-odd rule.
int crossings_right(const std::vector<Point2>& polygon, Point2 p) {
  int count = 0;
  for (size_t k = 0; k < polygon.size(); ++k) {
    const Point2 a = polygon[k], b = polygon[(k + 1) % polygon.size()];
    if ((a.y > p.y) == (b.y > p.y)) continue;
    if (a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x) > p.x) ++count;
  }
  return count;
}

// Cut into bands, a picture's outlines fill the same pixels: sampled at
// every pixel centre, the even-odd fill of the clipped loops of all bands
// equals that of the whole outlines.
TEST(BandClipping, BandsFillAsTheWholeOutlines) {
  std::vector<std::string> rows(24, std::string(30, '.'));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x) {
      const double d = std::hypot(x - 11.5, y - 11.5);
      if ((d < 10 && d > 5) || (x > 22 && (x + y) % 3 == 0) || (y == 2 && x > 20)) rows[size_t(y)][size_t(x)] = '#';
    }
  const Picture picture(rows);
  PathDecomposition decomposition;
  ASSERT_TRUE(path_decomposition_begin(decomposition, picture.bitmap));
  TracePath path{};
  OutlineTracer tracer{};
  TraceCurve curve{};
  BandClipWork work;
  const double edges[] = {-1, 3, 4, 9, 11.25, 17, 25};
  std::vector<int> whole(30 * 24, 0), banded(30 * 24, 0);
  while (path_decomposition_next(decomposition, path) == 1) {
    ASSERT_TRUE(trace_path(tracer, path, curve));
    const std::vector<Point2> polygon = flattened(curve.segments.items, curve.segments.count);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 30; ++x) whole[size_t(y * 30 + x)] += crossings_right(polygon, {x + 0.5, y + 0.5});
    for (size_t band = 0; band + 1 < sizeof edges / sizeof edges[0]; ++band) {
      TraceArray<CurveSegment> loops;
      TraceArray<size_t> loop_ends;
      ASSERT_TRUE(clip_curve_to_band(curve, edges[band], edges[band + 1], work, loops, loop_ends));
      for (size_t loop = 0, start = 0; loop < loop_ends.count; start = loop_ends.items[loop++]) {
        const std::vector<Point2> part = flattened(loops.items + start, loop_ends.items[loop] - start);
        for (int y = 0; y < 24; ++y) {
          if (y + 0.5 <= edges[band] || y + 0.5 >= edges[band + 1]) continue;
          for (int x = 0; x < 30; ++x) banded[size_t(y * 30 + x)] += crossings_right(part, {x + 0.5, y + 0.5});
        }
      }
      trace_array_release(loops);
      trace_array_release(loop_ends);
    }
  }
  size_t filled = 0;
  for (size_t k = 0; k < whole.size(); ++k) {
    EXPECT_EQ(whole[k] % 2, banded[k] % 2) << "pixel " << k % 30 << "," << k / 30;
    filled += size_t(whole[k] % 2);
  }
  EXPECT_GT(filled, 100u);
  band_clip_work_release(work);
  trace_array_release(curve.segments);
  outline_tracer_release(tracer);
  trace_array_release(path.points);
  path_decomposition_end(decomposition);
}

}  // namespace
