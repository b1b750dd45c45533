// Points and the few vector operations the tracer's steps share.
#pragma once

#include <cstdint>

// A corner of the pixel grid: pixel (x, y) spans x..x+1 and y..y+1, y down.
struct GridPoint {
  int32_t x;
  int32_t y;
};

struct Point2 {
  double x;
  double y;
};

inline Point2 point_sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
inline Point2 point_add(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
inline Point2 point_scale(Point2 a, double s) { return {a.x * s, a.y * s}; }
inline Point2 point_mid(Point2 a, Point2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
// The point a fraction t of the way from a to b.
inline Point2 point_lerp(Point2 a, Point2 b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }
inline double point_cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
inline double point_dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
inline Point2 grid_to_point(GridPoint p) { return {double(p.x), double(p.y)}; }

// The point of a cubic Bézier (p0, p1, p2, p3) at parameter t.
inline Point2 bezier_point(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double t) {
  const double s = 1 - t;
  const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}
