// Curve optimisation, after Selinger: a run of smooth segments that turn
// one way, by less than half a turn in all, may become one Bézier whose
// controls lie on the run's first and last tangents, placed so that it
// encloses the same area as the run. The join stands when the new curve
// passes within the tolerance of the run's edge tangent points and of the
// depths of its old curves. Of the chains with the fewest segments, the
// one of the least squared deviation is kept.
#pragma once

#include "converter/tracing/trace_curve.h"

// Scratch arrays, kept from path to path.
struct OptimisationWork {
  TraceArray<double> turn;  // the signed turn at each segment's corner, in radians
  TraceArray<unsigned> segments;
  TraceArray<double> error;
  TraceArray<size_t> previous;
  TraceArray<CurveSegment> joined;  // the segment ending each chain, for the boundary it ends at
  TraceArray<CurveSegment> result;
};

bool optimise_curve(TraceCurve& curve, double tolerance, OptimisationWork& work);
void optimisation_work_release(OptimisationWork& work);
