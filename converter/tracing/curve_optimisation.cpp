#include "converter/tracing/curve_optimisation.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MOST_TURN = 179.0 * PI / 180.0;

// A Bézier from `start` along `start_tangent` to `end`, arriving along
// `end_tangent`.
struct Join {
  Point2 p0, p1, p2, p3;
};

// The parameter in [0, 1] where the curve's tangent is parallel to e.
bool parallel_tangent(const Join& join, Point2 e, double& t) {
  const double a = point_cross(point_sub(join.p1, join.p0), e);
  const double b = point_cross(point_sub(join.p2, join.p1), e);
  const double c = point_cross(point_sub(join.p3, join.p2), e);
  const double qa = a - 2 * b + c, qb = 2 * (b - a), qc = a;
  if (std::fabs(qa) < 1e-12) {
    if (std::fabs(qb) < 1e-12) return false;
    t = -qc / qb;
    return t >= 0 && t <= 1;
  }
  const double discriminant = qb * qb - 4 * qa * qc;
  if (discriminant < 0) return false;
  const double root = std::sqrt(discriminant);
  for (double candidate : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
    if (candidate >= -1e-9 && candidate <= 1 + 1e-9) {
      t = std::fmin(1.0, std::fmax(0.0, candidate));
      return true;
    }
  }
  return false;
}

// How far the curve's point with tangent along `direction` lies from the
// line through `on` in that direction; negative when there is no such point.
double deviation(const Join& join, Point2 direction, Point2 on) {
  double t = 0;
  const double length = std::sqrt(point_dot(direction, direction));
  if (length < 1e-12 || !parallel_tangent(join, direction, t)) return -1;
  const Point2 p = bezier_point(join.p0, join.p1, join.p2, join.p3, t);
  return std::fabs(point_cross(direction, point_sub(p, on))) / length;
}

// The area a smoothed segment adds to its chord: 3/10 alpha (4 - alpha) of
// the triangle of its ends and its corner.
double bulge_area(const CurveSegment& segment, Point2 start) {
  const double triangle = point_cross(point_sub(segment.vertex, start), point_sub(segment.end, start)) / 2;
  return 0.3 * segment.alpha * (4 - segment.alpha) * triangle;
}

// Tries to join segments i .. j (counted on past the end). Returns 1 with
// the joined curve and its squared deviation, 0 when it strays too far,
// -1 when no longer run ending at j can join either (a corner, a turn the
// other way or too much turning).
int try_join(const TraceCurve& curve, const OptimisationWork& work, size_t i, size_t j, double tolerance, Join& join,
             double& error) {
  const size_t m = curve.segments.count;
  const CurveSegment* s = curve.segments.items;
  auto at = [&](size_t k) -> const CurveSegment& { return s[k % m]; };
  const double sense = work.turn.items[j % m];
  double turned = 0;
  for (size_t k = i; k <= j; ++k) {
    const double turn = work.turn.items[k % m];
    if (at(k).corner || turn * sense < 0) return -1;
    turned += std::fabs(turn);
  }
  if (turned >= MOST_TURN) return -1;
  const Point2 p0 = at(i + m - 1).end, p3 = at(j).end;
  const Point2 start_tangent = point_sub(at(i).vertex, p0), end_tangent = point_sub(p3, at(j).vertex);
  const double denominator = point_cross(start_tangent, end_tangent);
  if (std::fabs(denominator) < 1e-12) return 0;
  const Point2 apex =
      point_add(p0, point_scale(start_tangent, point_cross(point_sub(p3, p0), end_tangent) / denominator));
  const double triangle = point_cross(point_sub(apex, p0), point_sub(p3, p0)) / 2;
  double area = 0;
  Point2 previous = p0;
  for (size_t k = i; k <= j; ++k) {
    area += point_cross(point_sub(previous, p0), point_sub(at(k).end, p0)) / 2 + bulge_area(at(k), previous);
    previous = at(k).end;
  }
  if (std::fabs(triangle) < 1e-12) return 0;
  const double ratio = area / triangle;
  if (ratio <= 0 || ratio > 1.2) return 0;
  const double lambda = 2 - std::sqrt(4 - ratio / 0.3);
  join = {p0, point_lerp(p0, apex, lambda), point_lerp(p3, apex, lambda), p3};
  error = 0;
  previous = p0;
  for (size_t k = i; k <= j; ++k) {
    // The old curve's depth: its middle, where it runs along its chord.
    const CurveSegment& old = at(k);
    const Point2 middle = bezier_point(previous, old.control1, old.control2, old.end, 0.5);
    const double depth = deviation(join, point_sub(old.end, previous), middle);
    if (depth < 0 || depth > tolerance) return 0;
    error += depth * depth;
    if (k < j) {
      // Where two old curves meet they touch the polygon's edge.
      const double touch = deviation(join, point_sub(at(k + 1).vertex, old.vertex), old.end);
      if (touch < 0 || touch > tolerance) return 0;
      error += touch * touch;
    }
    previous = old.end;
  }
  return 1;
}

}  // namespace

bool optimise_curve(TraceCurve& curve, double tolerance, OptimisationWork& work) {
  const size_t m = curve.segments.count;
  if (!trace_array_resize(work.turn, m) || !trace_array_resize(work.segments, m + 1) ||
      !trace_array_resize(work.error, m + 1) || !trace_array_resize(work.previous, m + 1) ||
      !trace_array_resize(work.joined, m + 1))
    return false;
  const CurveSegment* s = curve.segments.items;
  for (size_t k = 0; k < m; ++k) {
    const Point2 in = point_sub(s[k].vertex, s[(k + m - 1) % m].vertex);
    const Point2 out = point_sub(s[(k + 1) % m].vertex, s[k].vertex);
    work.turn.items[k] = std::atan2(point_cross(in, out), point_dot(in, out));
  }
  work.segments.items[0] = 0;
  work.error.items[0] = 0;
  for (size_t j = 1; j <= m; ++j) {
    // The chain ending at boundary j whose last segment is segment j - 1 alone.
    work.segments.items[j] = work.segments.items[j - 1] + 1;
    work.error.items[j] = work.error.items[j - 1];
    work.previous.items[j] = j - 1;
    work.joined.items[j] = s[j - 1];
    for (size_t i = j - 1; i-- > 0;) {
      Join join;
      double error = 0;
      const int joined = try_join(curve, work, i, j - 1, tolerance, join, error);
      if (joined < 0) break;
      if (joined == 0) continue;
      const unsigned count = work.segments.items[i] + 1;
      const double total = work.error.items[i] + error;
      if (count < work.segments.items[j] || (count == work.segments.items[j] && total < work.error.items[j])) {
        work.segments.items[j] = count;
        work.error.items[j] = total;
        work.previous.items[j] = i;
        work.joined.items[j] = {false, join.p1, join.p2, join.p3, join.p3, 0};
      }
    }
  }
  const size_t kept = work.segments.items[m];
  if (!trace_array_resize(work.result, kept)) return false;
  size_t k = kept;
  for (size_t j = m; j > 0; j = work.previous.items[j]) work.result.items[--k] = work.joined.items[j];
  // The optimised chain becomes the curve; its old array is kept as scratch.
  const TraceArray<CurveSegment> old = curve.segments;
  curve.segments = work.result;
  work.result = old;
  return true;
}

void optimisation_work_release(OptimisationWork& work) {
  trace_array_release(work.turn);
  trace_array_release(work.segments);
  trace_array_release(work.error);
  trace_array_release(work.previous);
  trace_array_release(work.joined);
  trace_array_release(work.result);
}
