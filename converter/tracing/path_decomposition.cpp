#include "converter/tracing/path_decomposition.h"

#include <cstring>

namespace {

// The ambiguous corner, where two set pixels of the working copy touch
// only diagonally, is decided by the minority rule: the value that is rarer
// in the squares of side 4, 6 and 8 around the corner is the one kept
// connected (the first square without a tie decides; a tie throughout
// connects the set pixels). Read in the working copy, as the path walks it:
// a fine pattern such as a 50% checkerboard then comes out as a few nested
// paths rather than one path for every dot.
bool joins_set_pixels(const TraceBitmap& work, int64_t x, int64_t y) {
  for (int64_t radius = 2; radius <= 4; ++radius) {
    int64_t traced = 0;
    for (int64_t py = y - radius; py < y + radius; ++py)
      for (int64_t px = x - radius; px < x + radius; ++px) traced += trace_bitmap_get(work, px, py);
    const int64_t total = 4 * radius * radius;
    if (2 * traced < total) return true;
    if (2 * traced > total) return false;
  }
  return true;
}

// Finds the first set pixel at or after (x, y) in reading order.
bool find_first_set(const TraceBitmap& bitmap, uint32_t& x, uint32_t& y) {
  for (; y < bitmap.height; ++y, x = 0) {
    const uint64_t* row = trace_bitmap_row(bitmap, y);
    for (size_t word = x / 64; word < bitmap.words_per_row; ++word) {
      uint64_t bits = row[word];
      if (word == x / 64) bits &= ~uint64_t{0} << (x % 64);
      if (bits != 0) {
        x = uint32_t(word * 64 + size_t(__builtin_ctzll(bits)));
        return true;
      }
    }
  }
  return false;
}

// Walks the boundary that starts at the top left corner of pixel (x, y),
// the first set pixel of the working bitmap, first downwards.
bool walk_boundary(const TraceBitmap& work, int64_t x0, int64_t y0, TracePath& path) {
  int64_t x = x0, y = y0, dx = 0, dy = 1;
  path.points.count = 0;
  do {
    if (!trace_array_push(path.points, GridPoint{int32_t(x), int32_t(y)})) return false;
    x += dx;
    y += dy;
    // The pixels ahead, on the left and on the right of the direction.
    const bool left = trace_bitmap_get(work, x + (dx + dy - 1) / 2, y + (dy - dx - 1) / 2);
    const bool right = trace_bitmap_get(work, x + (dx - dy - 1) / 2, y + (dy + dx - 1) / 2);
    bool turn_right = false, turn_left = false;
    if (left && right) {
      turn_right = true;
    } else if (!left && right) {
      turn_right = joins_set_pixels(work, x, y);
      turn_left = !turn_right;
    } else if (!left) {
      turn_left = true;
    }
    const int64_t ex = dx, ey = dy;
    if (turn_right) dx = -ey, dy = ex;
    if (turn_left) dx = ey, dy = -ex;
  } while (x != x0 || y != y0);
  return true;
}

// Inverts what the path encloses: each vertical step inverts its row from
// the path's left edge to the step, so every pixel is inverted once per
// boundary crossing on its right.
void invert_inside(TraceBitmap& work, const TracePath& path) {
  int32_t left = path.points.items[0].x;
  for (size_t k = 0; k < path.points.count; ++k)
    if (path.points.items[k].x < left) left = path.points.items[k].x;
  for (size_t k = 0; k < path.points.count; ++k) {
    const GridPoint a = path.points.items[k], b = path.points.items[(k + 1) % path.points.count];
    if (a.x != b.x) continue;
    trace_bitmap_flip_span(work, uint32_t(a.y < b.y ? a.y : b.y), uint32_t(left), uint32_t(a.x));
  }
}

}  // namespace

bool path_decomposition_begin(PathDecomposition& decomposition, const TraceBitmap& picture) {
  decomposition.picture = &picture;
  decomposition.next_x = 0;
  decomposition.next_y = 0;
  return trace_bitmap_copy(decomposition.work, picture);
}

int path_decomposition_next(PathDecomposition& decomposition, TracePath& path) {
  uint32_t x = decomposition.next_x, y = decomposition.next_y;
  if (!find_first_set(decomposition.work, x, y)) return 0;
  decomposition.next_x = x;
  decomposition.next_y = y;
  path.hole = !trace_bitmap_get(*decomposition.picture, x, y);
  if (!walk_boundary(decomposition.work, x, y, path)) return -1;
  invert_inside(decomposition.work, path);
  // A hole was walked with its own area on the left, as an outer boundary
  // is: turned round, it winds the other way.
  if (path.hole) {
    GridPoint* p = path.points.items;
    for (size_t a = 1, b = path.points.count - 1; a < b; ++a, --b) {
      const GridPoint t = p[a];
      p[a] = p[b];
      p[b] = t;
    }
  }
  return 1;
}

void path_decomposition_end(PathDecomposition& decomposition) { trace_bitmap_release(decomposition.work); }
