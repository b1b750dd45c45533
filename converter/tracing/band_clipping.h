// Cutting traced outlines into horizontal bands, so that a document of very
// many outlines can be written as many short <path> elements.
//
// The part of a closed curve inside the band top <= y <= bottom is its
// arcs inside the band, each joined to the next by a line along the band
// edge where the curve left it (it comes back across the same edge: to go
// from above to below it must cross the band). A horizontal ray from a
// point strictly inside the band meets only the arcs, as it met the whole
// curve: the even-odd fill of the clipped loops is the band's part of the
// curve's fill, and so is the nonzero one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converter/tracing/trace_curve.h"

// Scratch arrays, kept from curve to curve: the parts inside the band,
// where each starts and whether the curve was outside just before it.
struct BandClipWork {
  TraceArray<CurveSegment> parts;
  TraceArray<Point2> starts;
  TraceArray<uint8_t> after_gap;
};

// Appends the loops of `curve` clipped to the band to `loops`, the end of
// each loop (an index into `loops`) to `loop_ends`. A line is a corner
// segment whose corner is its end. Returns false when there is no memory.
bool clip_curve_to_band(const TraceCurve& curve, double top, double bottom, BandClipWork& work,
                        TraceArray<CurveSegment>& loops, TraceArray<size_t>& loop_ends);
void band_clip_work_release(BandClipWork& work);

// The least and greatest y of the curve's points and controls.
void curve_y_range(const TraceCurve& curve, double& least, double& greatest);
