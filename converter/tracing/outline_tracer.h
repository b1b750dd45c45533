// The tracer's steps run on one path at a time: straight reach, optimal
// polygon, vertex adjustment, smoothing and curve optimisation.
#pragma once

#include "converter/tracing/curve_optimisation.h"
#include "converter/tracing/optimal_polygon.h"
#include "converter/tracing/path_decomposition.h"
#include "converter/tracing/path_sums.h"
#include "converter/tracing/trace_curve.h"

// Everything one path's tracing needs, kept from path to path so that a
// picture of many small areas allocates only while its paths grow.
struct OutlineTracer {
  TraceSettings settings;
  TraceArray<size_t> reach;
  PathSums sums;
  PolygonWork polygon_work;
  TraceArray<size_t> vertices;
  TraceArray<Point2> lines;
  TraceArray<Point2> corners;
  OptimisationWork optimisation_work;
};

// Traces `path` into `curve`. Returns false when there is no memory.
bool trace_path(OutlineTracer& tracer, const TracePath& path, TraceCurve& curve);
void outline_tracer_release(OutlineTracer& tracer);
