#include "converter/tracing/vertex_adjustment.h"

#include <cmath>
#include <initializer_list>

namespace {

// A quadratic form q(u) = a u.x^2 + 2 b u.x u.y + c u.y^2 + 2 d u.x + 2 e u.y + f.
struct Quadratic {
  double a, b, c, d, e, f;
};

double quadratic_at(const Quadratic& q, double x, double y) {
  return q.a * x * x + 2 * q.b * x * y + q.c * y * y + 2 * q.d * x + 2 * q.e * y + q.f;
}

// The squared distance from the line with unit normal `normal` through
// `centre`, in coordinates relative to `origin`, added to q.
void add_line(Quadratic& q, Point2 normal, Point2 centre, Point2 origin) {
  const double offset = point_dot(normal, point_sub(centre, origin));  // the line: normal . u = offset
  q.a += normal.x * normal.x;
  q.b += normal.x * normal.y;
  q.c += normal.y * normal.y;
  q.d -= offset * normal.x;
  q.e -= offset * normal.y;
  q.f += offset * offset;
}

// The least-squares line of points i .. j as a centre and a unit normal.
void fit_line(const GridPoint* points, const PathSums& sums, size_t i, size_t j, Point2& centre, Point2& normal) {
  const PathSum s = path_sums_between(sums, i, j);
  const double count = double(j - i + 1);
  const double mx = s.x / count, my = s.y / count;
  const double sxx = s.xx / count - mx * mx, sxy = s.xy / count - mx * my, syy = s.yy / count - my * my;
  centre = {mx + sums.origin.x, my + sums.origin.y};
  // The direction of greatest spread: the eigenvector of the larger eigenvalue.
  const double half = (sxx - syy) / 2;
  const double lambda = (sxx + syy) / 2 + std::sqrt(half * half + sxy * sxy);
  Point2 direction{lambda - syy, sxy};
  const Point2 other{sxy, lambda - sxx};
  if (point_dot(other, other) > point_dot(direction, direction)) direction = other;
  double length = std::sqrt(point_dot(direction, direction));
  if (length < 1e-12) {
    const GridPoint a = points[i % sums.n], b = points[j % sums.n];
    direction = {double(b.x - a.x), double(b.y - a.y)};
    length = std::sqrt(point_dot(direction, direction));
  }
  normal = {-direction.y / length, direction.x / length};
}

// The minimum of q over the square |u.x|, |u.y| <= 1/2.
Point2 minimum_in_square(const Quadratic& q) {
  const double det = q.a * q.c - q.b * q.b;
  const double trace = q.a + q.c;
  Point2 best{0, 0};
  if (det > 1e-9 * trace * trace) {
    best = {(q.b * q.e - q.c * q.d) / det, (q.b * q.d - q.a * q.e) / det};
  } else if (trace > 0) {
    // Two parallel lines: the minima form a line; its point nearest the centre.
    Point2 axis = q.a >= q.c ? Point2{q.a, q.b} : Point2{q.b, q.c};
    axis = point_scale(axis, 1 / std::sqrt(point_dot(axis, axis)));
    best = point_scale(axis, -(axis.x * q.d + axis.y * q.e) / trace);
  }
  if (std::fabs(best.x) <= 0.5 && std::fabs(best.y) <= 0.5) return best;
  // Else the minimum is on an edge of the square.
  double least = HUGE_VAL;
  for (double side : {-0.5, 0.5}) {
    const double y = q.c > 1e-12 ? std::fmax(-0.5, std::fmin(0.5, -(q.b * side + q.e) / q.c)) : 0;
    const double x = q.a > 1e-12 ? std::fmax(-0.5, std::fmin(0.5, -(q.b * side + q.d) / q.a)) : 0;
    const double on_x = quadratic_at(q, side, y), on_y = quadratic_at(q, x, side);
    if (on_x < least) least = on_x, best = {side, y};
    if (on_y < least) least = on_y, best = {x, side};
  }
  return best;
}

}  // namespace

bool adjust_vertices(const GridPoint* points, const PathSums& sums, const TraceArray<size_t>& vertices,
                     TraceArray<Point2>& lines, TraceArray<Point2>& corners) {
  const size_t m = vertices.count, n = sums.n;
  if (!trace_array_resize(lines, 2 * m) || !trace_array_resize(corners, m)) return false;
  for (size_t k = 0; k < m; ++k) {
    const size_t i = vertices.items[k], j = k + 1 < m ? vertices.items[k + 1] : n;
    fit_line(points, sums, i, j, lines.items[2 * k], lines.items[2 * k + 1]);
  }
  for (size_t k = 0; k < m; ++k) {
    const size_t before = (k + m - 1) % m;
    const Point2 origin = grid_to_point(points[vertices.items[k]]);
    Quadratic q{0, 0, 0, 0, 0, 0};
    add_line(q, lines.items[2 * before + 1], lines.items[2 * before], origin);
    add_line(q, lines.items[2 * k + 1], lines.items[2 * k], origin);
    corners.items[k] = point_add(origin, minimum_in_square(q));
  }
  return true;
}
