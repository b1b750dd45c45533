// How far each path point reaches in a straight line.
//
// The points i .. j of a path make a straight stretch, as in Selinger's
// polygons, when its steps go in at most three of the four directions and
// the line from point i to each point k of it passes within a distance of 1
// (in the maximum norm) of every point between: a cone of directions from
// point i, narrowed by the square of side 2 around each point passed, must
// still hold the direction to the next point.
#pragma once

#include <cstddef>

#include "converter/tracing/trace_array.h"
#include "converter/tracing/trace_geometry.h"

// Fills `reach` with, for every point i, the last point j (counted on from
// i, past the path's end: i < j < i + n) such that i .. j is straight.
// Returns false when there is no memory.
bool straight_reach(const GridPoint* points, size_t count, TraceArray<size_t>& reach);
