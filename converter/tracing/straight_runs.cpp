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

// The arc of directions whose line meets the square of side 2 around w.
// False when the square holds point i (|w| at most 1): no limit then.
bool square_arc(Direction w, Direction& from, Direction& to) {
  if (w.x >= -1 && w.x <= 1 && w.y >= -1 && w.y <= 1) return false;
  const Direction corners[4] = {{w.x - 1, w.y - 1}, {w.x + 1, w.y - 1}, {w.x + 1, w.y + 1}, {w.x - 1, w.y + 1}};
  from = to = corners[0];
  for (const Direction& c : corners) {
    if (cross(from, c) < 0) from = c;
    if (cross(to, c) > 0) to = c;
  }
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
  TraceArray<size_t> run_end;  // for each point, where the run of steps it starts ends (counted on)
  if (!trace_array_resize(run_end, count) || !trace_array_resize(reach, count)) {
    trace_array_release(run_end);
    return false;
  }
  const size_t n = count;
  auto at = [&](size_t k) { return points[k % n]; };
  auto direction_at = [&](size_t k) { return step_direction(at(k), at(k + 1)); };
  size_t first_turn = 0;  // a point where a run begins
  while (first_turn < n && direction_at(first_turn + n - 1) == direction_at(first_turn)) ++first_turn;
  size_t end = first_turn + n;
  for (size_t step = 0; step < n; ++step) {
    const size_t k = first_turn + n - 1 - step;
    if (direction_at(k) != direction_at(k + 1)) end = k + 1;
    run_end.items[k % n] = end - (k - k % n);
  }
  for (size_t i = 0; i < n; ++i) {
    const GridPoint origin = at(i);
    auto offset = [&](size_t k) { return Direction{at(k).x - origin.x, at(k).y - origin.y}; };
    Cone cone{false, {0, 0}, {0, 0}};
    unsigned directions = 0;
    size_t j = i;
    for (;;) {
      directions |= 1u << direction_at(j);
      if (directions == 15u) break;
      const size_t run_start = j + 1;
      size_t last = run_end.items[j % n] + (j - j % n);
      if (last > i + n - 1) last = i + n - 1;
      // Point k of the run passes when its direction is in the cone and in
      // the arcs of the squares around the run's first point and point k - 1.
      auto passes = [&](size_t k) {
        const Direction w = offset(k);
        if (cone.narrowed && !in_arc(w, cone.from, cone.to)) return false;
        return k == run_start || (in_square_arc(w, offset(run_start)) && in_square_arc(w, offset(k - 1)));
      };
      if (last >= run_start && passes(last)) {
        narrow(cone, offset(run_start));
        narrow(cone, offset(last));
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
  trace_array_release(run_end);
  return true;
}
