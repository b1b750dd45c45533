// Corner detection and smoothing, after Selinger: each polygon corner is
// rounded by a Bézier from the middle of the edge before it to the middle
// of the edge after it, its controls a fraction alpha of the way towards
// the corner, alpha chosen so that the curve just meets the unit square
// around the corner; where alpha would exceed alpha_max the corner is kept.
#pragma once

#include "converter/tracing/trace_curve.h"

bool smooth_polygon(const TraceArray<Point2>& corners, double alpha_max, TraceCurve& curve);
