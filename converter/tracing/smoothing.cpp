#include "converter/tracing/smoothing.h"

#include <cmath>

namespace {

// The curve's depth towards the corner is 3/4 alpha of the corner's
// distance d from the line of the edge middles; it should stop at the
// unit square around the corner, whose half-width across that line is h.
double corner_alpha(Point2 before, Point2 corner, Point2 after) {
  const Point2 chord = point_sub(after, before);
  const double length = std::sqrt(point_dot(chord, chord));
  if (length < 1e-12) return 4.0 / 3.0;
  const double d = std::fabs(point_cross(chord, point_sub(corner, before))) / length / 2;
  const double h = (std::fabs(chord.x) + std::fabs(chord.y)) / length / 2;
  if (d <= h) return 0;
  return (1 - h / d) * 4 / 3;
}

}  // namespace

bool smooth_polygon(const TraceArray<Point2>& corners, double alpha_max, TraceCurve& curve) {
  const size_t m = corners.count;
  if (!trace_array_resize(curve.segments, m)) return false;
  for (size_t k = 0; k < m; ++k) {
    const Point2 before = corners.items[(k + m - 1) % m], corner = corners.items[k];
    const Point2 after = corners.items[(k + 1) % m];
    const Point2 start = point_mid(before, corner), end = point_mid(corner, after);
    CurveSegment& segment = curve.segments.items[k];
    segment.end = end;
    segment.vertex = corner;
    const double alpha = corner_alpha(before, corner, after);
    if (alpha > alpha_max) {
      segment = {true, corner, corner, end, corner, alpha};
      continue;
    }
    const double kept = std::fmax(0.55, std::fmin(1.0, alpha));
    segment = {false, point_lerp(start, corner, kept), point_lerp(end, corner, kept), end, corner, kept};
  }
  return true;
}
