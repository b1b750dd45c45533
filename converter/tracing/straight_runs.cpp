#include "converter/tracing/straight_runs.h"

namespace {

struct Direction {
  int64_t x;
  int64_t y;
};

int64_t cross(Direction a, Direction b) { return a.x * b.y - a.y * b.x; }

// Whether d lies in the arc from `from` turning positively to `to`, an arc
// of less than half a turn.
bool in_arc(Direction d, Direction from, Direction to) { return cross(from, d) >= 0 && cross(d, to) >= 0; }

// The directions from point i that a line through it may take so far.
struct Cone {
  bool narrowed;
  Direction from;
  Direction to;
};

int64_t sign_or_one(int64_t v) { return v < 0 ? -1 : 1; }

// The arc of directions whose line meets the square of side 2 around w:
// from the corner with the whole square on its positive side to the one
// with it on its negative side. False when the square holds point i (|w|
// at most 1): no limit then. (A corner c = w + (sx, sy) has the square on
// its positive side when sx (w.y + sy) >= 0 and sy (w.x + sx) <= 0.)
bool square_arc(Direction w, Direction& from, Direction& to) {
  if (w.x >= -1 && w.x <= 1 && w.y >= -1 && w.y <= 1) return false;
  int64_t sx, sy, tx, ty;
  if (w.y >= 2 || w.y <= -2) {
    sx = sign_or_one(w.y), sy = -sign_or_one(w.x + sx);
    tx = -sign_or_one(w.y), ty = sign_or_one(w.x + tx);
  } else {
    sy = -sign_or_one(w.x), sx = sign_or_one(w.y + sy);
    ty = sign_or_one(w.x), tx = -sign_or_one(w.y + ty);
  }
  from = {w.x + sx, w.y + sy};
  to = {w.x + tx, w.y + ty};
  return true;
}

// Narrows the cone by the square around w; the cone and the square's arc
// must share a direction.
void narrow(Cone& cone, Direction w) {
  Direction from, to;
  if (!square_arc(w, from, to)) return;
  if (!cone.narrowed) {
    cone = {true, from, to};
    return;
  }
  if (in_arc(from, cone.from, cone.to)) cone.from = from;
  if (in_arc(to, cone.from, cone.to)) cone.to = to;
}

bool in_square_arc(Direction d, Direction w) {
  Direction from, to;
  return !square_arc(w, from, to) || in_arc(d, from, to);
}

int step_direction(GridPoint a, GridPoint b) {
  if (b.x > a.x) return 0;
  if (b.y > a.y) return 1;
  if (b.x < a.x) return 2;
  return 3;
}

}  // namespace

// A run of steps in one direction, from point a to point b, needs only its
// end tested: the lines through point i that meet the squares around
// points a + 1 and b meet those around the points between, and the
// direction to each point between lies between those to a and to b. Where
// the end fails, the last point that passes is found by halves.
bool straight_reach(const GridPoint* points, size_t count, TraceArray<size_t>& reach) {
  // Two laps of the path, so that no index wraps: the points and, for each,
  // the point where the run of steps it starts ends.
  TraceArray<GridPoint> laps;
  TraceArray<size_t> run_end;
  const size_t n = count;
  if (!trace_array_resize(laps, 2 * n + 1) || !trace_array_resize(run_end, 2 * n) || !trace_array_resize(reach, n)) {
    trace_array_release(laps);
    trace_array_release(run_end);
    return false;
  }
  for (size_t k = 0; k <= 2 * n; ++k) laps.items[k] = points[k < n ? k : k < 2 * n ? k - n : 0];
  const GridPoint* at = laps.items;
  run_end.items[2 * n - 1] = 2 * n;
  for (size_t k = 2 * n - 1; k-- > 0;)
    run_end.items[k] =
        step_direction(at[k], at[k + 1]) == step_direction(at[k + 1], at[k + 2]) ? run_end.items[k + 1] : k + 1;
  for (size_t i = 0; i < n; ++i) {
    const GridPoint origin = at[i];
    auto offset = [&](size_t k) { return Direction{at[k].x - origin.x, at[k].y - origin.y}; };
    Cone cone{false, {0, 0}, {0, 0}};
    unsigned directions = 0;
    size_t j = i;
    for (;;) {
      directions |= 1u << step_direction(at[j], at[j + 1]);
      if (directions == 15u) break;
      const size_t run_start = j + 1;
      const size_t last = run_end.items[j] < i + n - 1 ? run_end.items[j] : i + n - 1;
      // Point k of the run passes when its direction is in the cone and in
      // the arcs of the squares around the run's first point and point k - 1.
      auto passes = [&](size_t k) {
        const Direction w = offset(k);
        if (cone.narrowed && !in_arc(w, cone.from, cone.to)) return false;
        return k == run_start || (in_square_arc(w, offset(run_start)) && in_square_arc(w, offset(k - 1)));
      };
      if (last >= run_start && passes(last)) {
        narrow(cone, offset(run_start));
        if (last != run_start) narrow(cone, offset(last));
        j = last;
        if (j == i + n - 1) break;
        continue;
      }
      size_t good = j, bad = last;
      while (bad > good + 1) {
        const size_t mid = good + (bad - good) / 2;
        if (passes(mid))
          good = mid;
        else
          bad = mid;
      }
      j = good;
      break;
    }
    reach.items[i] = j;
  }
  trace_array_release(laps);
  trace_array_release(run_end);
  return true;
}
