// The optimal polygon of a path, after Selinger: the fewest segments whose
// ends are path points, each segment (i, j) allowed when the points
// i - 1 .. j + 1 are straight, and among those the polygon of the least
// total penalty, a segment's penalty being its length times the root mean
// square distance of its points from it. Point 0 is taken as a vertex.
#pragma once

#include <cstddef>

#include "converter/tracing/path_sums.h"
#include "converter/tracing/trace_array.h"

// Scratch arrays, kept from path to path.
struct PolygonWork {
  TraceArray<size_t> last_end;  // for each point i, the furthest j of a segment (i, j)
  TraceArray<unsigned> segments;
  TraceArray<double> penalty;
  TraceArray<size_t> previous;
};

// Fills `vertices` with the path indices of the polygon's corners, in
// order, from 0. `reach` is straight_reach's answer. Returns false when
// there is no memory.
bool optimal_polygon(const GridPoint* points, const PathSums& sums, const size_t* reach, PolygonWork& work,
                     TraceArray<size_t>& vertices);
void polygon_work_release(PolygonWork& work);
