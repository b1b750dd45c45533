#include "converter/tracing/path_data.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double STEPS_PER_PIXEL = 100;

int64_t hundredths(double value) { return int64_t(std::llround(value * STEPS_PER_PIXEL)); }

void put_text(PathDataSink& sink, const char* text, size_t length) {
  if (sink.length + length > sizeof sink.text) {
    if (!sink.failed && sink.flush(sink.text, sink.length, sink.context) == 0) sink.failed = true;
    sink.length = 0;
  }
  memcpy(sink.text + sink.length, text, length);
  sink.length += length;
}

// A number of hundredths as the fewest characters: "-1.5", ".25", "3".
void put_number(PathDataSink& sink, int64_t value, bool first_after_command) {
  char text[32];
  size_t length = 0;
  const bool negative = value < 0;
  const uint64_t magnitude = negative ? uint64_t(-value) : uint64_t(value);
  const uint64_t whole = magnitude / 100, fraction = magnitude % 100;
  if (negative) text[length++] = '-';
  char digits[24];
  size_t count = 0;
  uint64_t rest = whole;
  do digits[count++] = char('0' + rest % 10), rest /= 10;
  while (rest != 0);
  if (whole != 0 || fraction == 0)
    while (count > 0) text[length++] = digits[--count];
  if (fraction != 0) {
    text[length++] = '.';
    text[length++] = char('0' + fraction / 10);
    if (fraction % 10 != 0) text[length++] = char('0' + fraction % 10);
  }
  // A blank only where the number would run into the one before it.
  const bool needs_blank = !first_after_command && !negative && !(text[0] == '.' && sink.last_had_point);
  if (needs_blank) put_text(sink, " ", 1);
  put_text(sink, text, length);
  sink.last_had_point = fraction != 0;
}

void put_command(PathDataSink& sink, char command) {
  if (sink.last_command == command) return;
  put_text(sink, &command, 1);
  sink.last_command = command;
}

// Writes the step from the current point to p, rounded, and moves there.
void put_step(PathDataSink& sink, Point2 p, bool first_after_command) {
  const int64_t x = hundredths(p.x), y = hundredths(p.y);
  put_number(sink, x - sink.x, first_after_command);
  put_number(sink, y - sink.y, false);
}

// A curve's three points are all relative to its start.
void put_curve(PathDataSink& sink, const CurveSegment& segment) {
  const bool fresh = sink.last_command != 'c';
  put_command(sink, 'c');
  put_step(sink, segment.control1, fresh);
  put_step(sink, segment.control2, false);
  put_step(sink, segment.end, false);
  sink.x = hundredths(segment.end.x);
  sink.y = hundredths(segment.end.y);
}

void put_line(PathDataSink& sink, Point2 p) {
  const bool fresh = sink.last_command != 'l';
  put_command(sink, 'l');
  put_step(sink, p, fresh);
  sink.x = hundredths(p.x);
  sink.y = hundredths(p.y);
}

bool ends_at_corner(const CurveSegment& segment) {
  return segment.end.x == segment.control1.x && segment.end.y == segment.control1.y;
}

}  // namespace

void path_data_begin(PathDataSink& sink, int (*flush)(const char*, size_t, void*), void* context) {
  sink.length = 0;
  sink.last_command = 0;
  sink.last_had_point = false;
  sink.x = sink.y = 0;
  sink.flush = flush;
  sink.context = context;
  sink.failed = false;
}

void path_data_add_curve(PathDataSink& sink, const TraceCurve& curve) {
  const size_t m = curve.segments.count;
  if (m == 0) return;
  const Point2 start = curve.segments.items[m - 1].end;
  put_text(sink, "M", 1);
  sink.last_command = 'M';
  sink.x = sink.y = 0;
  put_step(sink, start, true);
  sink.x = hundredths(start.x);
  sink.y = hundredths(start.y);
  for (size_t k = 0; k < m; ++k) {
    const CurveSegment& segment = curve.segments.items[k];
    if (segment.corner) {
      put_line(sink, segment.control1);
      // Between two corners the edge is one line; the closing one is z's. A
      // corner at its own end is a plain line.
      if (!curve.segments.items[(k + 1) % m].corner && !ends_at_corner(segment)) put_line(sink, segment.end);
    } else {
      put_curve(sink, segment);
    }
  }
  put_text(sink, "z", 1);
  sink.last_command = 'z';
}

int path_data_finish(PathDataSink& sink) {
  if (sink.length > 0 && !sink.failed && sink.flush(sink.text, sink.length, sink.context) == 0) sink.failed = true;
  sink.length = 0;
  return sink.failed ? 0 : 1;
}

size_t path_data_segments(const TraceCurve& curve) {
  const size_t m = curve.segments.count;
  size_t segments = 0;
  for (size_t k = 0; k < m; ++k)
    segments += curve.segments.items[k].corner && !curve.segments.items[(k + 1) % m].corner &&
                        !ends_at_corner(curve.segments.items[k])
                    ? 2u
                    : 1u;
  return segments;
}
