#include "converter/tracing/band_clipping.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace {

// One piece of an outline: a line (p1 = p2 = p3 unused but p3) or a cubic.
struct Piece {
  bool line;
  Point2 p0, p1, p2, p3;
};

Piece split_piece(const Piece& piece, double from, double to) {
  if (piece.line) {
    const Point2 a = point_lerp(piece.p0, piece.p3, from), b = point_lerp(piece.p0, piece.p3, to);
    return {true, a, b, b, b};
  }
  // The cubic between parameters from and to, by two de Casteljau splits.
  auto split_at = [](const Piece& c, double t, bool keep_end) {
    const Point2 a = point_lerp(c.p0, c.p1, t), b = point_lerp(c.p1, c.p2, t), d = point_lerp(c.p2, c.p3, t);
    const Point2 e = point_lerp(a, b, t), f = point_lerp(b, d, t), g = point_lerp(e, f, t);
    return keep_end ? Piece{false, g, f, d, c.p3} : Piece{false, c.p0, a, e, g};
  };
  const Piece tail = split_at(piece, from, true);
  return from >= 1 ? tail : split_at(tail, (to - from) / (1 - from), false);
}

double piece_y(const Piece& piece, double t) {
  return piece.line ? piece.p0.y + t * (piece.p3.y - piece.p0.y)
                    : bezier_point(piece.p0, piece.p1, piece.p2, piece.p3, t).y;
}

// The parameters in (0, 1) where the piece meets y = level, in order,
// appended to `roots` (at most 3). Found by bisection over the intervals
// between the extremes of y(t), where y is monotone.
size_t crossings(const Piece& piece, double level, double* roots) {
  double cuts[4] = {0, 1, 1, 1};
  size_t cut_count = 1;
  if (!piece.line) {
    // y'(t) / 3 = a t^2 + b t + c.
    const double y0 = piece.p0.y, y1 = piece.p1.y, y2 = piece.p2.y, y3 = piece.p3.y;
    const double a = -y0 + 3 * y1 - 3 * y2 + y3, b = 2 * (y0 - 2 * y1 + y2), c = y1 - y0;
    double extremes[2];
    size_t count = 0;
    if (std::fabs(a) < 1e-12) {
      if (std::fabs(b) > 1e-12) extremes[count++] = -c / b;
    } else {
      const double d = b * b - 4 * a * c;
      if (d > 0) {
        const double r = std::sqrt(d);
        extremes[count++] = (-b - r) / (2 * a);
        extremes[count++] = (-b + r) / (2 * a);
        if (extremes[0] > extremes[1]) std::swap(extremes[0], extremes[1]);
      }
    }
    for (size_t k = 0; k < count; ++k)
      if (extremes[k] > 0 && extremes[k] < 1) cuts[cut_count++] = extremes[k];
  }
  cuts[cut_count++] = 1;
  size_t found = 0;
  for (size_t k = 0; k + 1 < cut_count; ++k) {
    double lo = cuts[k], hi = cuts[k + 1];
    double ylo = piece_y(piece, lo) - level, yhi = piece_y(piece, hi) - level;
    if ((ylo < 0) == (yhi < 0) || ylo == 0) continue;
    for (int step = 0; step < 50; ++step) {
      const double mid = (lo + hi) / 2, ymid = piece_y(piece, mid) - level;
      if ((ymid < 0) == (ylo < 0))
        lo = mid, ylo = ymid;
      else
        hi = mid;
    }
    const double t = (lo + hi) / 2;
    if (t > 1e-9 && t < 1 - 1e-9) roots[found++] = t;
  }
  return found;
}

CurveSegment piece_segment(const Piece& piece) {
  if (piece.line) return {true, piece.p3, piece.p3, piece.p3, piece.p3, 0};
  return {false, piece.p1, piece.p2, piece.p3, piece.p3, 0};
}

CurveSegment edge_line(Point2 to) { return {true, to, to, to, to, 0}; }

// Keeps the parts of one piece that lie inside the band, noting for each
// whether the curve was outside just before it.
bool keep_inside_parts(const Piece& piece, double top, double bottom, BandClipWork& work, bool& outside) {
  const double least = std::fmin(std::fmin(piece.p0.y, piece.p1.y), std::fmin(piece.p2.y, piece.p3.y));
  const double greatest = std::fmax(std::fmax(piece.p0.y, piece.p1.y), std::fmax(piece.p2.y, piece.p3.y));
  if (greatest <= top || least >= bottom) {
    outside = true;
    return true;
  }
  double roots[6];
  size_t count = crossings(piece, top, roots);
  count += crossings(piece, bottom, roots + count);
  for (size_t a = 1; a < count; ++a)
    for (size_t b = a; b > 0 && roots[b - 1] > roots[b]; --b) std::swap(roots[b - 1], roots[b]);
  double from = 0;
  for (size_t r = 0; r <= count; ++r) {
    const double to = r < count ? roots[r] : 1;
    if (to - from > 1e-12) {
      const Piece part = split_piece(piece, from, to);
      const double y = piece_y(part, 0.5);
      if (y > top && y < bottom) {
        if (!trace_array_push(work.parts, piece_segment(part)) || !trace_array_push(work.starts, part.p0) ||
            !trace_array_push(work.after_gap, uint8_t(outside)))
          return false;
        outside = false;
      } else {
        outside = true;
      }
    }
    from = to;
  }
  return true;
}

}  // namespace

void curve_y_range(const TraceCurve& curve, double& least, double& greatest) {
  least = HUGE_VAL, greatest = -HUGE_VAL;
  for (size_t k = 0; k < curve.segments.count; ++k) {
    const CurveSegment& s = curve.segments.items[k];
    for (const Point2& p : {s.control1, s.control2, s.end}) {
      least = std::fmin(least, p.y);
      greatest = std::fmax(greatest, p.y);
    }
  }
}

bool clip_curve_to_band(const TraceCurve& curve, double top, double bottom, BandClipWork& work,
                        TraceArray<CurveSegment>& loops, TraceArray<size_t>& loop_ends) {
  const size_t m = curve.segments.count;
  if (m == 0) return true;
  work.parts.count = work.starts.count = work.after_gap.count = 0;
  bool outside = false;
  Point2 at = curve.segments.items[m - 1].end;
  for (size_t k = 0; k < m; ++k) {
    const CurveSegment& s = curve.segments.items[k];
    bool ok = true;
    if (s.corner) {
      ok = keep_inside_parts(Piece{true, at, s.control1, s.control1, s.control1}, top, bottom, work, outside) &&
           keep_inside_parts(Piece{true, s.control1, s.end, s.end, s.end}, top, bottom, work, outside);
    } else {
      ok = keep_inside_parts(Piece{false, at, s.control1, s.control2, s.end}, top, bottom, work, outside);
    }
    if (!ok) return false;
    at = s.end;
  }
  const size_t n = work.parts.count;
  if (n == 0) return true;
  if (outside) work.after_gap.items[0] = 1;  // the curve ended outside, just before its first part
  size_t first = n;
  for (size_t k = 0; k < n && first == n; ++k)
    if (work.after_gap.items[k]) first = k;
  if (first == n) {
    // Wholly inside.
    for (size_t k = 0; k < n; ++k)
      if (!trace_array_push(loops, work.parts.items[k])) return false;
    return trace_array_push(loop_ends, loops.count);
  }
  // Each run of parts is an arc, joined to the next along the edge.
  for (size_t step = 0; step < n; ++step) {
    const size_t k = (first + step) % n;
    if (step > 0 && work.after_gap.items[k] && !trace_array_push(loops, edge_line(work.starts.items[k]))) return false;
    if (!trace_array_push(loops, work.parts.items[k])) return false;
  }
  // Back along the edge to where the first arc began.
  return trace_array_push(loops, edge_line(work.starts.items[first])) && trace_array_push(loop_ends, loops.count);
}

void band_clip_work_release(BandClipWork& work) {
  trace_array_release(work.parts);
  trace_array_release(work.starts);
  trace_array_release(work.after_gap);
}
