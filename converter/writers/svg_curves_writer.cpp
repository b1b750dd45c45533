#include "converter/writers/svg_curves_writer.h"

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/tracing/outline_tracer.h"
#include "converter/tracing/path_data.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/svg_document.h"
#include "converter/writers/svg_outline_writer.h"
#include "converter/writers/write_all.h"

namespace {

// What the path data of one segment may take at most, for the bound of a
// short group: six numbers of up to 7 characters and a command letter.
constexpr size_t SEGMENT_BYTES = 43;

// Where the path data goes: the open <path> element, and what it holds.
struct CurveGroups {
  FILE* out;
  int reverse_video;
  bool open;
  size_t bytes;    // of path data in the open group
  size_t total;    // of path data in the document
  int32_t bottom;  // the lowest grid line any outline so far reaches
};

int put_path_data(const char* text, size_t length, void* context) {
  CurveGroups& groups = *static_cast<CurveGroups*>(context);
  groups.bytes += length;
  groups.total += length;
  return write_all(text, length, groups.out);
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

// Traces every path and writes its curve, in groups. Returns 1, or 0 with
// the failure (no memory, a write) noted.
int write_curves(const TraceBitmap& bitmap, CurveGroups& groups) {
  PathDecomposition decomposition;
  if (!path_decomposition_begin(decomposition, bitmap)) {
    note_no_memory();
    return 0;
  }
  TracePath path{};
  OutlineTracer tracer{};
  TraceCurve curve{};
  PathDataSink sink;
  path_data_begin(sink, put_path_data, &groups);
  int ok = 1, found = 0;
  while (ok && !sink.failed && (found = path_decomposition_next(decomposition, path)) == 1) {
    if (!trace_path(tracer, path, curve)) {
      found = -1;
      break;
    }
    // A path starting below every outline so far lies inside none of them:
    // the group may end before it, and must where it grows too long (the
    // bounds of the exact outlines, which libxml2 reads in any document).
    const bool short_groups = groups.total >= SVG_OUTLINE_SHORT_AFTER;
    const size_t bound = short_groups ? SVG_OUTLINE_SHORT_GROUP_BYTES : SVG_OUTLINE_GROUP_BYTES;
    const size_t next_bytes = short_groups ? path_data_segments(curve) * SEGMENT_BYTES : 0;
    if (groups.open && groups.bytes > 0 && groups.bytes + next_bytes >= bound &&
        path.points.items[0].y >= groups.bottom) {
      ok = path_data_finish(sink) && svg_path_end(groups.out);
      groups.open = false;
    }
    if (ok && !groups.open) {
      ok = svg_path_begin(groups.reverse_video, groups.out);
      groups.open = true;
      groups.bytes = 0;
    }
    const int32_t bottom = lowest_line(path);
    if (bottom > groups.bottom) groups.bottom = bottom;
    path_data_add_curve(sink, curve);
  }
  if (found < 0) note_no_memory();
  if (ok && groups.open) ok = path_data_finish(sink) && svg_path_end(groups.out);
  trace_array_release(curve.segments);
  outline_tracer_release(tracer);
  trace_array_release(path.points);
  path_decomposition_end(decomposition);
  return ok && found == 0;
}

}  // namespace

int svg_curves_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out) {
  return svg_document_begin(width, height, x_density, y_density, out);
}

// The picture is read whole, then traced. What was read of a picture that
// ends early is traced and written all the same.
int svg_curves_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
                     int invert_input, FILE* in, FILE* out) {
  if (!svg_background(width, height, reverse_video, out)) return 0;
  TraceBitmap bitmap;
  if (!trace_bitmap_allocate(bitmap, width, height)) {
    note_no_memory();
    return 0;
  }
  const bool complete = read_picture(bitmap, width, height, even_padded_rows, invert_input, in);
  CurveGroups groups{out, reverse_video, false, 0, 0, 0};
  const int ok = stage_failure.kind != FailureKind::NoMemory && write_curves(bitmap, groups);
  trace_bitmap_release(bitmap);
  return ok && complete;
}

int svg_curves_trailer(uint16_t, uint16_t, uint16_t, uint16_t, FILE* out) { return svg_document_end(out); }
