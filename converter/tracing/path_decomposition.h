// Decomposition of a bitmap into closed boundary paths, after Selinger's
// method (Potrace, 2003): find the first pixel of the colour traced in
// reading order, walk the boundary of its area keeping that colour on the
// left, then invert everything the path encloses and look again. Outer
// boundaries and the boundaries of holes come out with opposite turning
// senses, so the nonzero rule fills exactly the areas traced. Every area is
// kept, however small.
#pragma once

#include <cstdint>

#include "converter/tracing/trace_array.h"
#include "converter/tracing/trace_bitmap.h"
#include "converter/tracing/trace_geometry.h"

struct PathDecomposition {
  const TraceBitmap* picture;  // the picture as given, which tells holes
  TraceBitmap work;            // the picture with the areas found so far inverted
  uint32_t next_x;             // where the search for the next path goes on
  uint32_t next_y;
};

struct TracePath {
  TraceArray<GridPoint> points;  // the corners visited, each once, the first not repeated at the end
  bool hole;                     // the boundary of an area of the other colour
};

// Starts decomposing `picture`, which must outlive the decomposition.
// Returns false when there is no memory for its working copy.
bool path_decomposition_begin(PathDecomposition& decomposition, const TraceBitmap& picture);
// Finds the next path into `path`. Returns 1 for a path, 0 when there are
// no more, -1 when there is no memory.
int path_decomposition_next(PathDecomposition& decomposition, TracePath& path);
void path_decomposition_end(PathDecomposition& decomposition);
