#include "converter/writers/svg_curves_writer.h"

#include <cmath>
#include <cstdlib>

#include "converter/art_source.h"
#include "converter/tracing/band_clipping.h"
#include "converter/tracing/outline_tracer.h"
#include "converter/tracing/path_data.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/svg_document.h"
#include "converter/writers/svg_outline_writer.h"
#include "converter/writers/write_all.h"

namespace {

// A band's share of path data when a long document is cut into bands:
// below the short group's bound, leaving room for the lines along the
// band edges.
constexpr size_t BAND_BYTES = SVG_OUTLINE_SHORT_GROUP_BYTES * 2 / 3;

// Every outline traced, before any is written.
struct TracedOutline {
  size_t first, count;  // of its segments in TracedOutlines::segments
  int32_t start_y;      // the grid line it starts on
  int32_t bottom;       // the lowest grid line it reaches
  double least_y, greatest_y;
  size_t bytes;  // of its path data
};

struct TracedOutlines {
  TraceArray<CurveSegment> segments;
  TraceArray<TracedOutline> outlines;
  size_t bytes;
};

// Where the path data goes: the open <path> element, and what it holds.
struct CurveGroups {
  FILE* out;
  int reverse_video;
  bool open;
  size_t bytes;  // of path data in the open group
};

int put_path_data(const char* text, size_t length, void* context) {
  CurveGroups& groups = *static_cast<CurveGroups*>(context);
  groups.bytes += length;
  return write_all(text, length, groups.out);
}

int count_path_data(const char*, size_t length, void* context) {
  *static_cast<size_t*>(context) += length;
  return 1;
}

// A view of one stored outline as a curve (it owns nothing).
TraceCurve outline_curve(const TracedOutlines& traced, const TracedOutline& outline) {
  TraceCurve curve;
  curve.segments.items = traced.segments.items + outline.first;
  curve.segments.count = curve.segments.capacity = outline.count;
  return curve;
}

// Reads the rows into `bitmap`, 1 for black. A picture that ends early
// keeps the rows read (those after them white); the read failure is noted.
bool read_picture(TraceBitmap& bitmap, uint16_t width, uint16_t height, int even_padded_rows, int invert_input,
                  FILE* in) {
  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  const ArtRowFinish finish = art_finish_for(invert_input, 0, 1);
  uint8_t* row = allocate_row_buffer(layout.row_length);
  if (row == nullptr) return false;
  bool complete = true;
  for (uint16_t y = 0; y < height && complete; ++y) {
    complete = art_fetch_row(in, row, layout, finish);
    if (complete) trace_bitmap_set_row(bitmap, y, row, true);
  }
  free(row);
  return complete;
}

int32_t lowest_line(const TracePath& path) {
  int32_t bottom = path.points.items[0].y;
  for (size_t k = 1; k < path.points.count; ++k)
    if (path.points.items[k].y > bottom) bottom = path.points.items[k].y;
  return bottom;
}

// Traces every path of the bitmap into `traced`. Returns false when there
// is no memory.
bool trace_outlines(const TraceBitmap& bitmap, TracedOutlines& traced) {
  PathDecomposition decomposition;
  if (!path_decomposition_begin(decomposition, bitmap)) return false;
  TracePath path{};
  OutlineTracer tracer{};
  TraceCurve curve{};
  int found = 0;
  while ((found = path_decomposition_next(decomposition, path)) == 1) {
    TracedOutline outline{traced.segments.count, 0, path.points.items[0].y, lowest_line(path), 0, 0, 0};
    if (!trace_path(tracer, path, curve)) {
      found = -1;
      break;
    }
    PathDataSink counter;
    path_data_begin(counter, count_path_data, &outline.bytes);
    path_data_add_curve(counter, curve);
    path_data_finish(counter);
    curve_y_range(curve, outline.least_y, outline.greatest_y);
    outline.count = curve.segments.count;
    traced.bytes += outline.bytes;
    if (!trace_array_reserve(traced.segments, traced.segments.count + curve.segments.count) ||
        !trace_array_push(traced.outlines, outline)) {
      found = -1;
      break;
    }
    for (size_t k = 0; k < curve.segments.count; ++k)
      traced.segments.items[traced.segments.count++] = curve.segments.items[k];
  }
  trace_array_release(curve.segments);
  outline_tracer_release(tracer);
  trace_array_release(path.points);
  path_decomposition_end(decomposition);
  return found == 0;
}

int open_group(CurveGroups& groups) {
  groups.open = true;
  groups.bytes = 0;
  return svg_path_begin(groups.reverse_video, groups.out);
}

int close_group(CurveGroups& groups, PathDataSink& sink) {
  groups.open = false;
  return path_data_finish(sink) && svg_path_end(groups.out);
}

// Groups of whole outlines: a group ends, once it holds
// SVG_OUTLINE_GROUP_BYTES, before an outline that starts below all those
// before it, which none of them can then enclose.
int write_grouped(const TracedOutlines& traced, CurveGroups& groups) {
  PathDataSink sink;
  path_data_begin(sink, put_path_data, &groups);
  int ok = 1;
  int32_t bottom = 0;
  for (size_t k = 0; ok && !sink.failed && k < traced.outlines.count; ++k) {
    const TracedOutline& outline = traced.outlines.items[k];
    if (groups.open && groups.bytes >= SVG_OUTLINE_GROUP_BYTES && outline.start_y >= bottom)
      ok = close_group(groups, sink);
    if (ok && !groups.open) ok = open_group(groups);
    if (outline.bottom > bottom) bottom = outline.bottom;
    path_data_add_curve(sink, outline_curve(traced, outline));
  }
  if (ok && groups.open) ok = close_group(groups, sink);
  return ok && !sink.failed;
}

// The lines between bands: each band's outlines take about BAND_BYTES of
// path data, an outline's counted evenly over the rows it spans.
bool band_edges(const TracedOutlines& traced, uint16_t height, TraceArray<double>& edges) {
  TraceArray<double> row_bytes;
  if (!trace_array_resize(row_bytes, size_t{height} + 1)) return false;
  for (size_t y = 0; y <= height; ++y) row_bytes.items[y] = 0;
  for (size_t k = 0; k < traced.outlines.count; ++k) {
    const TracedOutline& outline = traced.outlines.items[k];
    const size_t first = size_t(std::fmax(0.0, std::floor(outline.least_y)));
    const size_t last = size_t(std::fmin(double(height), std::floor(outline.greatest_y)));
    for (size_t y = first; y <= last; ++y) row_bytes.items[y] += double(outline.bytes) / double(last - first + 1);
  }
  bool ok = trace_array_push(edges, -1.0);
  double band = 0;
  for (size_t y = 0; ok && y < height; ++y) {
    band += row_bytes.items[y];
    if (band + row_bytes.items[y + 1] > double(BAND_BYTES)) {
      ok = trace_array_push(edges, double(y + 1));
      band = 0;
    }
  }
  ok = ok && trace_array_push(edges, double(height) + 1);
  trace_array_release(row_bytes);
  return ok;
}

// A long document in bands of rows, each one <path> of the outlines' parts
// between its edges (band_clipping.h), short enough for libxml2.
int write_banded(const TracedOutlines& traced, uint16_t height, CurveGroups& groups) {
  TraceArray<double> edges;
  TraceArray<CurveSegment> loops;
  TraceArray<size_t> loop_ends;
  BandClipWork work;
  if (!band_edges(traced, height, edges)) {
    trace_array_release(edges);
    note_no_memory();
    return 0;
  }
  PathDataSink sink;
  path_data_begin(sink, put_path_data, &groups);
  int ok = 1;
  bool memory = true;
  for (size_t band = 0; ok && memory && !sink.failed && band + 1 < edges.count; ++band) {
    const double top = edges.items[band], bottom = edges.items[band + 1];
    ok = open_group(groups);
    for (size_t k = 0; ok && memory && k < traced.outlines.count; ++k) {
      const TracedOutline& outline = traced.outlines.items[k];
      if (outline.greatest_y <= top || outline.least_y >= bottom) continue;
      const TraceCurve curve = outline_curve(traced, outline);
      if (outline.least_y > top && outline.greatest_y < bottom) {
        path_data_add_curve(sink, curve);
        continue;
      }
      loops.count = loop_ends.count = 0;
      memory = clip_curve_to_band(curve, top, bottom, work, loops, loop_ends);
      for (size_t loop = 0, start = 0; memory && loop < loop_ends.count; start = loop_ends.items[loop++]) {
        TraceCurve part;
        part.segments.items = loops.items + start;
        part.segments.count = part.segments.capacity = loop_ends.items[loop] - start;
        path_data_add_curve(sink, part);
      }
    }
    if (ok) ok = close_group(groups, sink);
  }
  if (!memory) note_no_memory();
  trace_array_release(edges);
  trace_array_release(loops);
  trace_array_release(loop_ends);
  band_clip_work_release(work);
  return ok && memory && !sink.failed;
}

}  // namespace

// The picture is read whole, then traced. What was read of a picture that
// ends early is traced and written all the same.
int svg_curves_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  const uint16_t height = picture.size.height;
  const int reverse_video = image.reverse_video;
  if (!svg_background(width, height, reverse_video, out)) return 0;
  TraceBitmap bitmap;
  if (!trace_bitmap_allocate(bitmap, width, height)) {
    note_no_memory();
    return 0;
  }
  const bool complete = read_picture(bitmap, width, height, image.even_padded_rows, image.invert_input, in);
  TracedOutlines traced{};
  int ok = stage_failure.kind != FailureKind::NoMemory;
  if (ok && !trace_outlines(bitmap, traced)) {
    note_no_memory();
    ok = 0;
  }
  trace_bitmap_release(bitmap);
  CurveGroups groups{out, reverse_video, false, 0};
  // libxml2 reads any document whose attributes stay short, and a short
  // document whatever they are.
  if (ok)
    ok = traced.bytes < SVG_OUTLINE_SHORT_AFTER ? write_grouped(traced, groups) : write_banded(traced, height, groups);
  trace_array_release(traced.segments);
  trace_array_release(traced.outlines);
  return ok && complete;
}
