// Running sums of a path's coordinates, their squares and products, so that
// the statistics of any stretch of points come in constant time.
#pragma once

#include <cstddef>

#include "converter/tracing/trace_array.h"
#include "converter/tracing/trace_geometry.h"

struct PathSum {
  double x, y, xx, xy, yy;
};

struct PathSums {
  GridPoint origin;          // the coordinates are taken from the first point, to keep the sums small
  TraceArray<PathSum> sums;  // sums[k]: of points 0 .. k - 1, for k up to n + 1 (point n is point 0)
  size_t n;
};

bool path_sums_compute(PathSums& sums, const GridPoint* points, size_t count);
void path_sums_release(PathSums& sums);

// The sums over points i .. j inclusive, i <= j <= n: count j - i + 1, in
// coordinates relative to the origin.
PathSum path_sums_between(const PathSums& sums, size_t i, size_t j);
