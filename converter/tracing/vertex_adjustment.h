// Moves each corner of the optimal polygon off the grid, after Selinger:
// every segment gets the line fitted to its points by least squares, and a
// corner goes to the point nearest (in squared distance) to its two lines
// within the unit square centred on its path point.
#pragma once

#include <cstddef>

#include "converter/tracing/path_sums.h"
#include "converter/tracing/trace_array.h"

// `vertices` as optimal_polygon gives them; fills `corners` (one for each
// vertex), using `lines` as scratch. Returns false when there is no memory.
bool adjust_vertices(const GridPoint* points, const PathSums& sums, const TraceArray<size_t>& vertices,
                     TraceArray<Point2>& lines, TraceArray<Point2>& corners);
