// SVG path data for traced outlines: each outline an absolute moveto, then
// relative lines and cubic curves, closed (an edge between two corners is
// one line); numbers in hundredths of a pixel
// with no more digits than they need, the command letter written once for
// a run of its kind, no blank where a sign or a point already separates.
// The relative steps are differences of rounded absolute points, so the
// rounding never adds up along an outline.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converter/tracing/trace_curve.h"

// Text goes to a fixed buffer, handed to `flush` whenever it fills.
struct PathDataSink {
  char text[4096];
  size_t length;
  char last_command;
  bool last_had_point;  // the last number written has a decimal point
  int64_t x, y;         // the current point, in hundredths
  int (*flush)(const char* text, size_t length, void* context);
  void* context;
  bool failed;
};

void path_data_begin(PathDataSink& sink, int (*flush)(const char*, size_t, void*), void* context);
void path_data_add_curve(PathDataSink& sink, const TraceCurve& curve);
// Hands over what is left. Returns 0 when any flush failed.
int path_data_finish(PathDataSink& sink);
// The number of segments (lines and curves) the curve is written with,
// z's closing line among them.
size_t path_data_segments(const TraceCurve& curve);
