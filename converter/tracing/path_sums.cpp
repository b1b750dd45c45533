#include "converter/tracing/path_sums.h"

bool path_sums_compute(PathSums& sums, const GridPoint* points, size_t count) {
  sums.origin = points[0];
  sums.n = count;
  if (!trace_array_resize(sums.sums, count + 2)) return false;
  PathSum total{0, 0, 0, 0, 0};
  for (size_t k = 0; k <= count + 1; ++k) {
    sums.sums.items[k] = total;
    const GridPoint p = points[k % count];
    const double x = double(p.x - sums.origin.x), y = double(p.y - sums.origin.y);
    total = {total.x + x, total.y + y, total.xx + x * x, total.xy + x * y, total.yy + y * y};
  }
  return true;
}

void path_sums_release(PathSums& sums) { trace_array_release(sums.sums); }

PathSum path_sums_between(const PathSums& sums, size_t i, size_t j) {
  const PathSum& a = sums.sums.items[i];
  const PathSum& b = sums.sums.items[j + 1];
  return {b.x - a.x, b.y - a.y, b.xx - a.xx, b.xy - a.xy, b.yy - a.yy};
}
