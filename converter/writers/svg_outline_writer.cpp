#include "converter/writers/svg_outline_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/svg_document.h"
#include "converter/writers/write_all.h"

namespace {

constexpr uint32_t NO_CORNER = UINT32_MAX;
constexpr size_t TEXT_SIZE = 4096;
constexpr size_t LONGEST_STEP = 16;  // "M65535 65535" or "h-65535", with room

// A corner of an outline, on the pixel grid. Along an outline corners
// turn in turn from horizontal to vertical edges: each has two neighbours,
// one on its row of the grid and one on its column. An open chain of
// corners has two ends, each hanging down into the row being read; an end
// knows the chain's other end (a lone corner is both ends of its chain).
struct OutlineCorner {
  uint16_t x, y;
  uint32_t link[2];        // the neighbours, NO_CORNER while not yet known
  uint32_t partner;        // at a chain's end: the other end
  bool black_below_right;  // of a corner that begins a chain: the pixel at (x, y) is black
};

// The state of one image operation: the corners (open ones and a list of
// free slots), and the path data on its way to the output.
struct OutlineTrace {
  OutlineCorner* corners = nullptr;
  uint32_t capacity = 0, used = 0, max_corners = 0;
  uint32_t free_head = NO_CORNER;
  size_t open = 0;
  char text[TEXT_SIZE];
  size_t text_used = 0;
  size_t group_bytes = 0;
  size_t written = 0;  // path data of the groups before
  bool path_open = false;
  int reverse_video = 0;
  FILE* out = nullptr;
  bool ok = true;
};

bool svg_flush_text(OutlineTrace& trace) {
  if (trace.ok && trace.text_used > 0) trace.ok = write_all(trace.text, trace.text_used, trace.out) != 0;
  trace.text_used = 0;
  return trace.ok;
}

// A command letter and its numbers ("M3 4", "h-2") into the path data.
void svg_put_step(OutlineTrace& trace, char command, int32_t first, int32_t second, bool two) {
  if (trace.text_used + LONGEST_STEP > TEXT_SIZE) svg_flush_text(trace);
  char* at = trace.text + trace.text_used;
  size_t length = 0;
  at[length++] = command;
  length += svg_put_integer(at + length, first);
  if (two) {
    at[length++] = ' ';
    length += svg_put_integer(at + length, second);
  }
  trace.text_used += length;
  trace.group_bytes += length;
}

bool svg_begin_group(OutlineTrace& trace) {
  if (trace.path_open) return true;
  if (!svg_flush_text(trace)) return false;
  trace.ok = svg_path_begin(trace.reverse_video, trace.out) != 0;
  trace.path_open = trace.ok;
  return trace.ok;
}

bool svg_end_group(OutlineTrace& trace) {
  if (!trace.path_open) return true;
  trace.path_open = false;
  trace.written += trace.group_bytes;
  trace.group_bytes = 0;
  if (svg_flush_text(trace)) trace.ok = svg_path_end(trace.out) != 0;
  return trace.ok;
}

// A new corner, or NO_CORNER with no memory noted. The store grows to at
// most max_corners, which the trace never needs more than.
uint32_t corner_new(OutlineTrace& trace, uint16_t x, uint16_t y, bool black_below_right = false) {
  uint32_t at = trace.free_head;
  if (at != NO_CORNER) {
    trace.free_head = trace.corners[at].link[0];
  } else {
    if (trace.used == trace.capacity) {
      const uint32_t grown = std::min(trace.max_corners, std::max(trace.capacity * 2, uint32_t{1024}));
      void* bigger = grown > trace.capacity ? realloc(trace.corners, sizeof(OutlineCorner) * grown) : nullptr;
      if (bigger == nullptr) {
        note_no_memory();
        trace.ok = false;
        return NO_CORNER;
      }
      trace.corners = static_cast<OutlineCorner*>(bigger);
      trace.capacity = grown;
    }
    at = trace.used++;
  }
  trace.corners[at] = OutlineCorner{x, y, {NO_CORNER, NO_CORNER}, at, black_below_right};
  ++trace.open;
  return at;
}

void corner_free(OutlineTrace& trace, uint32_t at) {
  trace.corners[at].link[0] = trace.free_head;
  trace.free_head = at;
  --trace.open;
}

void corners_link(OutlineTrace& trace, uint32_t a, uint32_t b) {
  OutlineCorner& first = trace.corners[a];
  first.link[first.link[0] == NO_CORNER ? 0 : 1] = b;
  OutlineCorner& second = trace.corners[b];
  second.link[second.link[0] == NO_CORNER ? 0 : 1] = a;
}

uint32_t corner_after(const OutlineTrace& trace, uint32_t at, uint32_t before) {
  const OutlineCorner& corner = trace.corners[at];
  return corner.link[0] != before ? corner.link[0] : corner.link[1];
}

// A new corner at (x, y) joined to the chain's end `end`, and the chain's
// end in its place.
uint32_t chain_extend(OutlineTrace& trace, uint32_t end, uint16_t x, uint16_t y) {
  const uint32_t corner = corner_new(trace, x, y);
  if (corner == NO_CORNER) return NO_CORNER;
  corners_link(trace, end, corner);
  const uint32_t other = trace.corners[end].partner;
  trace.corners[corner].partner = other;
  trace.corners[other].partner = corner;
  return corner;
}

// A closed outline into the path data, from its top left corner: an outer
// one first along the grid's row, clockwise ("M0 0h1v1h-1z" for a pixel at
// the origin), a hole's first down, the other way round, so that the
// nonzero rule fills the picture too, for a program that ignores the
// even-odd rule. Its corners are freed.
void outline_write(OutlineTrace& trace, uint32_t start) {
  uint32_t first = start, before = NO_CORNER;
  for (uint32_t at = start;;) {
    const OutlineCorner& corner = trace.corners[at];
    const OutlineCorner& best = trace.corners[first];
    if (corner.y < best.y || (corner.y == best.y && corner.x < best.x)) first = at;
    const uint32_t next = corner_after(trace, at, before);
    before = at;
    at = next;
    if (at == start) break;
  }
  if (!svg_begin_group(trace)) return;
  const OutlineCorner top = trace.corners[first];
  svg_put_step(trace, 'M', top.x, top.y, true);
  before = first;
  // The top left corner began its chain: it knows whether the outline is a hole's.
  const bool along_row = trace.corners[top.link[0]].y == top.y;
  uint32_t at = along_row == top.black_below_right ? top.link[0] : top.link[1];
  while (at != first) {
    const OutlineCorner from = trace.corners[before], to = trace.corners[at];
    if (from.y == to.y)
      svg_put_step(trace, 'h', int32_t{to.x} - int32_t{from.x}, 0, false);
    else
      svg_put_step(trace, 'v', int32_t{to.y} - int32_t{from.y}, 0, false);
    const uint32_t next = corner_after(trace, at, before);
    if (before != first) corner_free(trace, before);
    before = at;
    at = next;
  }
  corner_free(trace, before);
  corner_free(trace, first);
  if (trace.text_used + 1 > TEXT_SIZE) svg_flush_text(trace);
  trace.text[trace.text_used++] = 'z';
  ++trace.group_bytes;
}

// The chain ending at `left` (its edge running right along the line) meets
// the chain ending at `right`: one chain, or an outline closed.
void chains_join(OutlineTrace& trace, uint32_t left, uint32_t right) {
  corners_link(trace, left, right);
  const uint32_t a = trace.corners[right].partner, b = trace.corners[left].partner;
  if (a == left) {
    outline_write(trace, right);
    return;
  }
  trace.corners[a].partner = b;
  trace.corners[b].partner = a;
}

// The line y of the grid, between row y - 1 (whose colour changes are at
// `above`, each the hanging end `above_end` of a chain) and row y (its
// changes at `below`; their ends are put into `below_end`). Left to right,
// an edge coming down turns along the line or goes on down; the line's
// edges join what meets. Where two edges come down and two go on at one
// point (black pixels touching at a corner), they pair so that the two
// pixels' outlines stay apart: black is joined only through an edge, as a
// cutter would cut it. The colour above left of a change is the parity of
// the changes before it. Returns false when a write or memory failed.
bool outline_line(OutlineTrace& trace, uint16_t y, const uint16_t* above, const uint32_t* above_end, size_t above_count,
                  const uint16_t* below, uint32_t* below_end, size_t below_count) {
  uint32_t pending = NO_CORNER;  // a chain's end running right along the line
  size_t i = 0, j = 0;
  while (trace.ok && (i < above_count || j < below_count)) {
    if (i < above_count && (j == below_count || above[i] <= below[j])) {
      const uint16_t x = above[i];
      if (pending == NO_CORNER && j < below_count && below[j] == x) {
        below_end[j++] = above_end[i++];  // straight on down
        continue;
      }
      if (pending != NO_CORNER && j < below_count && below[j] == x && i % 2 == 0) {
        // Black below left and above right: the edge from the left goes on
        // down, the one coming down turns right.
        below_end[j] = chain_extend(trace, pending, x, y);
        pending = chain_extend(trace, above_end[i++], x, y);
        if (below_end[j++] == NO_CORNER || pending == NO_CORNER) return false;
        continue;
      }
      const uint32_t corner = chain_extend(trace, above_end[i++], x, y);
      if (corner == NO_CORNER) return false;
      if (pending == NO_CORNER) {
        pending = corner;
      } else {
        chains_join(trace, pending, corner);
        pending = NO_CORNER;
      }
    } else {
      const uint16_t x = below[j];
      uint32_t corner;
      if (pending == NO_CORNER) {
        corner = corner_new(trace, x, y, j % 2 == 0);  // a new chain, running right and down
        pending = corner;
      } else {
        corner = chain_extend(trace, pending, x, y);
        pending = NO_CORNER;
      }
      if (corner == NO_CORNER) return false;
      below_end[j++] = corner;
    }
  }
  return trace.ok;
}

uint64_t load_be64(const uint8_t* bytes) {
  uint64_t word = 0;
  for (int k = 0; k < 8; ++k) word = word << 8 | bytes[k];
  return word;
}

// Where the colour changes along a row of 1 for black, bits beyond the
// width 0, in `words` 64-bit words: x from 0 to the width, the pixel left
// of x (white before the row) differing from the pixel at x.
size_t row_changes(const uint8_t* row, size_t words, uint16_t* changes) {
  size_t count = 0;
  uint64_t carry = 0;
  for (size_t k = 0; k < words; ++k) {
    const uint64_t word = load_be64(row + 8 * k);
    uint64_t differ = word ^ (word >> 1 | carry << 63);
    carry = word & 1;
    while (differ != 0) {
      const unsigned lead = static_cast<unsigned>(__builtin_clzll(differ));
      changes[count++] = static_cast<uint16_t>(64 * k + lead);
      differ &= ~(uint64_t{1} << (63 - lead));
    }
  }
  return count;
}

// Whether the band is closed before a line of `changes` colour changes
// above and below it (see svg_outline_writer.h).
bool band_too_long(const OutlineTrace& trace, size_t changes) {
  if (trace.open > SVG_OUTLINE_CORNER_BOUND || trace.group_bytes > SVG_OUTLINE_GROUP_BYTES) return true;
  if (trace.written + trace.group_bytes < SVG_OUTLINE_SHORT_AFTER) return false;
  // Every corner kept may close on the next line, and each change adds one.
  return trace.group_bytes + SVG_OUTLINE_CORNER_BYTES * (trace.open + changes) > SVG_OUTLINE_SHORT_GROUP_BYTES;
}

// The per-row buffers: two rows and, for each, its changes and their ends.
struct OutlineRows {
  uint8_t* row[2];
  uint16_t* changes[2];
  uint32_t* ends[2];
};

bool rows_allocate(OutlineRows& rows, size_t row_bytes, size_t points) {
  bool ok = true;
  for (int k = 0; k < 2; ++k) {
    rows.row[k] = allocate_row_buffer(row_bytes);
    rows.changes[k] = reinterpret_cast<uint16_t*>(allocate_row_buffer(points * sizeof(uint16_t)));
    rows.ends[k] = reinterpret_cast<uint32_t*>(allocate_row_buffer(points * sizeof(uint32_t)));
    ok = ok && rows.row[k] != nullptr && rows.changes[k] != nullptr && rows.ends[k] != nullptr;
    if (rows.row[k] != nullptr) memset(rows.row[k], 0, row_bytes);
  }
  return ok;
}

void rows_release(const OutlineRows& rows) {
  for (int k = 0; k < 2; ++k) {
    free(rows.row[k]);
    free(rows.changes[k]);
    free(rows.ends[k]);
  }
}

}  // namespace

int svg_outline_header(const PictureShape& picture, FILE* out) {
  return svg_document_begin(picture.size.width, picture.size.height, picture.density.x, picture.density.y, out);
}

// Rows are read one at a time; a row equal to the one before changes no
// outline. A picture that ends early has its outlines closed below the
// last row read, so that what was read is written.
int svg_outline_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  const uint16_t height = picture.size.height;
  const int reverse_video = image.reverse_video;
  if (!svg_background(width, height, reverse_video, out)) return 0;
  const ArtRowLayout layout = art_row_layout(width, image.even_padded_rows);
  const ArtRowFinish finish = art_finish_for(image.invert_input, 0, 1);  // 1 for the picture's black
  const size_t words = (size_t{width} + 64) / 64;                        // the change at x = width too
  const size_t points = size_t{width} + 2;
  OutlineRows rows{};
  if (!rows_allocate(rows, std::max(size_t{layout.row_length}, 8 * words), points)) {
    rows_release(rows);
    return 0;
  }
  OutlineTrace trace;
  trace.reverse_video = reverse_video;
  trace.out = out;
  trace.max_corners = static_cast<uint32_t>(SVG_OUTLINE_CORNER_BOUND + 3 * points);
  size_t above_count = 0;
  unsigned above = 0;  // which of the two buffers holds row y - 1
  bool complete = true;
  uint16_t y = 0;
  for (; y < height && trace.ok; ++y) {
    const unsigned below = above ^ 1u;
    if (!art_fetch_row(in, rows.row[below], layout, finish)) {
      complete = false;
      break;
    }
    if (y > 0 && memcmp(rows.row[below], rows.row[above], layout.row_length) == 0) continue;
    const size_t below_count = row_changes(rows.row[below], words, rows.changes[below]);
    if (above_count > 0 && band_too_long(trace, above_count + below_count)) {
      // The band is cut here: its outlines closed along the line, those
      // below begun anew in the next band.
      if (!outline_line(trace, y, rows.changes[above], rows.ends[above], above_count, nullptr, nullptr, 0)) break;
      above_count = 0;
    }
    if (above_count == 0 && !svg_end_group(trace)) break;
    if (!outline_line(trace, y, rows.changes[above], rows.ends[above], above_count, rows.changes[below],
                      rows.ends[below], below_count))
      break;
    above = below;
    above_count = below_count;
  }
  // What was read is closed and written even when the picture ended early.
  if (trace.ok) outline_line(trace, y, rows.changes[above], rows.ends[above], above_count, nullptr, nullptr, 0);
  svg_end_group(trace);
  svg_flush_text(trace);
  free(trace.corners);
  rows_release(rows);
  return trace.ok && complete;
}

int svg_outline_trailer(const PictureShape&, FILE* out) { return svg_document_end(out); }
