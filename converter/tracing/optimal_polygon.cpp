#include "converter/tracing/optimal_polygon.h"

#include <cmath>

namespace {

// Length times root mean square distance: the square root of the mean
// squared cross product of the segment with each point's offset from i.
double segment_penalty(const GridPoint* points, const PathSums& sums, size_t i, size_t j) {
  const size_t n = sums.n;
  const GridPoint pi = points[i % n], pj = points[j % n];
  const double x0 = double(pi.x - sums.origin.x), y0 = double(pi.y - sums.origin.y);
  const double a = double(pj.x - pi.x), b = double(pj.y - pi.y);
  const double c = a * y0 - b * x0;  // cross(d, p - p_i) = a y - b x - c
  const PathSum s = path_sums_between(sums, i, j);
  const double count = double(j - i + 1);
  const double total =
      a * a * s.yy + b * b * s.xx + c * c * count - 2 * a * b * s.xy - 2 * a * c * s.y + 2 * b * c * s.x;
  return std::sqrt(total > 0 ? total / count : 0);
}

}  // namespace

bool optimal_polygon(const GridPoint* points, const PathSums& sums, const size_t* reach, PolygonWork& work,
                     TraceArray<size_t>& vertices) {
  const size_t n = sums.n;
  if (!trace_array_resize(work.last_end, n) || !trace_array_resize(work.segments, n + 1) ||
      !trace_array_resize(work.penalty, n + 1) || !trace_array_resize(work.previous, n + 1))
    return false;
  // (i, j) is allowed while j + 1 is within the reach of i - 1.
  for (size_t i = 0; i < n; ++i) {
    const size_t reach_before = i == 0 ? reach[n - 1] - n : reach[i - 1];
    const size_t last = reach_before - 1;
    work.last_end.items[i] = last < n ? last : n;
  }
  work.segments.items[0] = 0;
  work.penalty.items[0] = 0;
  size_t first = 0;  // the first i whose segments reach j: it only moves on as j does
  for (size_t j = 1; j <= n; ++j) {
    while (work.last_end.items[first] < j) ++first;
    // The counts of segments never fall along the path: the fewest are those
    // of `first` and the points after it with as many.
    const unsigned best_segments = work.segments.items[first];
    double best_penalty = HUGE_VAL;
    size_t best = first;
    for (size_t i = first; i < j && work.segments.items[i] == best_segments; ++i) {
      const double penalty = work.penalty.items[i] + segment_penalty(points, sums, i, j);
      if (penalty < best_penalty) best_penalty = penalty, best = i;
    }
    work.segments.items[j] = best_segments + 1;
    work.penalty.items[j] = best_penalty;
    work.previous.items[j] = best;
  }
  const size_t corners = work.segments.items[n];
  if (!trace_array_resize(vertices, corners)) return false;
  size_t k = corners, j = n;
  while (j > 0) {
    j = work.previous.items[j];
    vertices.items[--k] = j;
  }
  return true;
}

void polygon_work_release(PolygonWork& work) {
  trace_array_release(work.last_end);
  trace_array_release(work.segments);
  trace_array_release(work.penalty);
  trace_array_release(work.previous);
}
