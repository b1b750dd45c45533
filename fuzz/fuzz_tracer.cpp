// The outline tracer on any small bitmap: every path a closed walk of unit
// steps, every traced point finite and near the picture, the path data
// written whole; joined curves or not.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "converter/tracing/outline_tracer.h"
#include "converter/tracing/path_data.h"

namespace {

int count_bytes(const char*, size_t length, void* context) {
  *static_cast<size_t*>(context) += length;
  return 1;
}

// Finite, and no further off than the picture is large: a joined curve's
// controls, on its end tangents, may well lie outside the picture.
bool near_picture(Point2 p, const TraceBitmap& bitmap) {
  const double margin = 2.0 + (bitmap.width > bitmap.height ? bitmap.width : bitmap.height);
  return std::isfinite(p.x) && std::isfinite(p.y) && p.x > -margin && p.y > -margin && p.x < bitmap.width + margin &&
         p.y < bitmap.height + margin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 is the width less one, the rest the rows, 8 pixels a byte.
  if (size < 2) return 0;
  const uint32_t width = uint32_t{data[0]} + 1;
  const size_t row_bytes = (width + 7) / 8;
  const uint32_t height = uint32_t((size - 1) / row_bytes);
  if (height == 0) return 0;
  TraceBitmap bitmap;
  if (!trace_bitmap_allocate(bitmap, width, height)) abort();
  for (uint32_t y = 0; y < height; ++y) trace_bitmap_set_row(bitmap, y, data + 1 + y * row_bytes, true);
  for (bool optimise : {false, true}) {
    PathDecomposition decomposition;
    if (!path_decomposition_begin(decomposition, bitmap)) abort();
    TracePath path{};
    OutlineTracer tracer{};
    tracer.settings.optimise_curves = optimise;
    TraceCurve curve{};
    size_t bytes = 0;
    PathDataSink sink;
    path_data_begin(sink, count_bytes, &bytes);
    int found;
    while ((found = path_decomposition_next(decomposition, path)) == 1) {
      const size_t n = path.points.count;
      if (n < 4) abort();
      for (size_t k = 0; k < n; ++k) {
        const GridPoint a = path.points.items[k], b = path.points.items[(k + 1) % n];
        if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1) abort();
      }
      if (!trace_path(tracer, path, curve) || curve.segments.count == 0) abort();
      for (size_t k = 0; k < curve.segments.count; ++k) {
        const CurveSegment& s = curve.segments.items[k];
        if (!near_picture(s.end, bitmap) || !near_picture(s.control1, bitmap) ||
            (!s.corner && !near_picture(s.control2, bitmap)))
          abort();
      }
      path_data_add_curve(sink, curve);
    }
    if (found != 0 || path_data_finish(sink) != 1) abort();
    trace_array_release(curve.segments);
    outline_tracer_release(tracer);
    trace_array_release(path.points);
    path_decomposition_end(decomposition);
  }
  trace_bitmap_release(bitmap);
  return 0;
}
