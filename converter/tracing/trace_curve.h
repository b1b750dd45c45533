// A traced outline: a closed chain of segments, each a corner (two lines,
// to the corner and on to the end) or a cubic Bézier, each starting where
// the one before it ends.
#pragma once

#include "converter/tracing/trace_array.h"
#include "converter/tracing/trace_geometry.h"

struct CurveSegment {
  bool corner;
  Point2 control1;  // a corner's point is control1; control2 unused
  Point2 control2;
  Point2 end;
  // What curve optimisation reads of a smoothed segment: the polygon's
  // corner it rounds and how far its controls go towards it.
  Point2 vertex;
  double alpha;
};

struct TraceCurve {
  TraceArray<CurveSegment> segments;
};

// What the curve steps may be told, with Selinger's defaults.
struct TraceSettings {
  double alpha_max = 1.0;       // corners sharper than this stay corners
  double opt_tolerance = 0.2;   // how far a joined curve may stray, in pixels
  bool optimise_curves = true;  // join runs of smooth segments
};
