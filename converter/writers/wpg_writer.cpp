#include "converter/writers/wpg_writer.h"

#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/byte_runs.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

const uint8_t WPG_PREFIX[16] = {
    0xFF, 'W', 'P', 'C',  // identifier
    16,   0,   0,   0,    // offset of the first record
    1,                    // product type
    0x16,                 // file type: WPG graphic
    1,    0,              // version 1.0
    0,    0,              // no encryption
    0,    0,              // reserved
};

constexpr uint8_t RECORD_START = 0x0F;
constexpr uint8_t RECORD_BITMAP = 0x0B;
constexpr uint8_t RECORD_END = 0x10;
constexpr uint32_t START_LENGTH = 6;
constexpr uint32_t BITMAP_HEADER_LENGTH = 10;
constexpr uint32_t WPG_UNITS_PER_INCH = 1200;

constexpr uint8_t OPCODE_WHITE_RUN = 0x80;  // followed by a count of 0xFF bytes
constexpr uint8_t OPCODE_RUN = 0x80;        // OR the count, followed by the byte
constexpr unsigned MAX_LITERAL = 127;
constexpr unsigned MAX_WHITE_RUN = 255;
constexpr unsigned MAX_RUN = 127;
constexpr unsigned MAX_PENDING_ROWS = 255;

// A size in 1/1200 inch; a picture too large for the 16-bit field gets its
// largest value rather than a wrapped, small one.
uint16_t wpg_units(uint16_t pixels, uint16_t density) {
  const uint32_t units = uint32_t{pixels} * WPG_UNITS_PER_INCH / density;
  return static_cast<uint16_t>(units > 0xFFFFu ? 0xFFFFu : units);
}

}  // namespace

int wpg_record_head(uint8_t type, uint32_t length, int force_long, FILE* out) {
  uint8_t head[6];
  size_t size = 0;
  head[size++] = type;
  if (!force_long && length < 0xFF) {
    head[size++] = static_cast<uint8_t>(length);
  } else if (!force_long && length <= 0x7FFF) {
    head[size++] = 0xFF;
    put_le16(head + size, length);
    size += 2;
  } else {
    head[size++] = 0xFF;
    put_le16(head + size, (length >> 16) | 0x8000u);  // the high word first, its top bit marking the long form
    put_le16(head + size + 2, length & 0xFFFFu);
    size += 4;
  }
  return write_all(head, size, out);
}

int wpg_repeat_rows(unsigned count, FILE* out) {
  const uint8_t packet[2] = {0x00, static_cast<uint8_t>(count)};
  return write_all(packet, sizeof packet, out);
}

// The worst case is a one-byte literal before each two-byte run ("A B B"):
// 4 bytes out for 3 in. Half as much again, and a little, always suffices;
// and 16 bytes of room for a short literal's whole-block copy.
size_t wpg_packed_row_limit(size_t length) { return length + length / 2 + 2 + 16; }

namespace {

// A literal at a packet's start with the next pair `gap` bytes on and `left`
// bytes to the row's end: it stops before the pair, but a literal that
// would reach the pair only with its 127th byte takes it in.
inline size_t literal_length(size_t gap, size_t left) {
  if (gap < MAX_LITERAL - 1) return gap;
  return left < MAX_LITERAL ? left : MAX_LITERAL;
}

inline uint8_t* put_literal(const uint8_t* bytes, size_t count, size_t left, uint8_t* out) {
  *out++ = static_cast<uint8_t>(count);
  if (count <= 16 && left >= 16)
    memcpy(out, bytes, 16);  // one block copy; the room behind is the buffer's
  else
    memcpy(out, bytes, count);
  return out + count;
}

inline uint8_t* put_run(uint8_t value, size_t count, uint8_t* out) {
  if (value == 0xFF) {
    out[0] = OPCODE_WHITE_RUN;
    out[1] = static_cast<uint8_t>(count);
  } else {
    out[0] = static_cast<uint8_t>(OPCODE_RUN | count);
    out[1] = value;
  }
  return out + 2;
}

inline size_t run_limit(uint8_t value) { return value == 0xFF ? MAX_WHITE_RUN : MAX_RUN; }

// One packet at `i`: a literal up to the next pair of equal neighbours (at
// most 127 bytes; a pair a full literal would reach only with its last byte
// stays in it), or, at a pair, a run of that byte. Returns where the next
// packet starts.
size_t wpg_pack_packet(const uint8_t* row, size_t i, size_t length, uint8_t*& out) {
  const size_t left = length - i;
  const size_t pair = first_equal_neighbours(row, i, left > MAX_LITERAL ? i + MAX_LITERAL : length);
  if (pair > i) {
    const size_t literal = literal_length(pair - i, left);
    out = put_literal(row + i, literal, left, out);
    return i + literal;
  }
  const uint8_t value = row[i];
  const size_t limit = left < run_limit(value) ? left : run_limit(value);
  const size_t run = 1 + same_byte_run(row + i + 1, limit - 1, value);
  out = put_run(value, run, out);
  return i + run;
}

#if defined(__SSE2__)
// Codes the packets whose ends a 65-byte window shows, a literal (perhaps
// empty) and the run after it at a step. The window's mask of equal
// neighbours gives at once the first byte of every run (a pair after no
// pair) and its last byte (no pair after a pair); a step takes the next of
// each, so the steps wait on nothing but the output pointer. Packets are
// that short in clip art. Returns the offset where it stops, the start of
// the first packet whose end the window does not show. Only the pairs of
// `pairs_in_row` count: at the row's end, a run ends with the row and a
// literal reaching the end is left to the caller.
inline size_t wpg_pack_window(const uint8_t* bytes, uint64_t pairs_in_row, uint8_t*& out) {
  const uint64_t pairs = equal_neighbour_mask64(bytes) & pairs_in_row;
  uint64_t run_starts = pairs & ~(pairs << 1);
  uint64_t run_ends = (pairs << 1) & ~pairs;  // none for a run still going at the window's last pair
  uint8_t* o = out;
  unsigned s = 0;            // offsets in 32 bits, as the bit scans give them: no widening in the loop
  while (run_starts != 0) {  // none: a literal to the window's end
    const unsigned start = static_cast<unsigned>(__builtin_ctzll(run_starts));
    run_starts &= run_starts - 1;
    const unsigned literal = start - s;
    if (literal - 1 < 16) {  // 1 to 16 bytes (0 wraps round): one block copy, the room behind being the buffer's
      o[0] = static_cast<uint8_t>(literal);
      memcpy(o + 1, bytes + s, 16);
      o += literal + 1;
    } else if (literal != 0) {
      o = put_literal(bytes + s, literal, 0, o);
    }
    s = start;
    if (run_ends == 0) break;  // a run that may go on beyond the window
    const unsigned last = static_cast<unsigned>(__builtin_ctzll(run_ends));
    run_ends &= run_ends - 1;
    const uint8_t value = bytes[start];
    o = put_run(value, last - start + 1, o);  // at most 64 bytes: under either run limit
    s = last + 1;
  }
  out = o;
  return s;
}

// A window reads 65 bytes and a literal's block copy up to 16 from any of
// its first 64; the row's last bytes short of that go through a copy.
constexpr size_t WINDOW_READ = 64 + 16;
#endif

}  // namespace

// Packets are coded where they start: from a window's mask where SSE2 is
// there, the last bytes from a copy with room behind; a packet that no
// window shows the end of, and all of them without SSE2, one at a time.
size_t wpg_pack_row(const uint8_t* row, size_t length, uint8_t* packets) {
  uint8_t* out = packets;
  size_t i = 0;
#if defined(__SSE2__)
  while (i + WINDOW_READ <= length) {
    const size_t step = wpg_pack_window(row + i, ~uint64_t{0}, out);
    i = step > 0 ? i + step : wpg_pack_packet(row, i, length, out);
  }
  uint8_t tail[2 * WINDOW_READ] = {};
  memcpy(tail, row + i, length - i);
  const size_t tail_start = i;
  while (i < length) {
    const size_t pairs = length - i - 1;
    const uint64_t pairs_in_row = pairs >= 64 ? ~uint64_t{0} : (uint64_t{1} << pairs) - 1;
    const size_t step = wpg_pack_window(tail + (i - tail_start), pairs_in_row, out);
    i = step > 0 ? i + step : wpg_pack_packet(row, i, length, out);
  }
#endif
  while (i < length) i = wpg_pack_packet(row, i, length, out);
  return static_cast<size_t>(out - packets);
}

int wpg_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out) {
  if (!write_all(WPG_PREFIX, sizeof WPG_PREFIX, out)) return 0;
  if (!wpg_record_head(RECORD_START, START_LENGTH, 0, out)) return 0;
  uint8_t start[START_LENGTH];
  start[0] = 1;  // record version
  start[1] = 0;  // flags
  put_le16(start + 2, wpg_units(width, x_density));
  put_le16(start + 4, wpg_units(height, y_density));
  return write_all(start, sizeof start, out);
}

// Writes the Bitmap record with a placeholder length, codes the rows (a row
// equal to the one before becomes a repeat count), then seeks back and puts
// the real length into the head. The long form keeps the head 6 bytes.
int wpg_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
              int reverse_video, int invert_input, FILE* in, FILE* out) {
  long record_start = ftell(out);
  if (!wpg_record_head(RECORD_BITMAP, BITMAP_HEADER_LENGTH, 1, out)) return 0;
  uint8_t bitmap_header[BITMAP_HEADER_LENGTH];
  put_le16(bitmap_header + 0, width);
  put_le16(bitmap_header + 2, height);
  put_le16(bitmap_header + 4, 1);  // bits per pixel
  put_le16(bitmap_header + 6, x_density);
  put_le16(bitmap_header + 8, y_density);
  if (!write_all(bitmap_header, sizeof bitmap_header, out)) return 0;
  long rows_start = ftell(out);

  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  // WPG stores 1 as white: the row fetch's last inversion is turned round.
  const ArtRowFinish finish = art_finish_for(invert_input, reverse_video, 0);
  RowPair rows = allocate_row_pair(layout.row_length);
  // A coded row goes out in one write.
  uint8_t* packets = allocate_row_buffer(wpg_packed_row_limit(layout.row_length));
  unsigned pending = 0;
  int ok = 1;
  for (uint16_t y = 0; y < height && ok; ++y) {
    if (!art_fetch_row(in, rows.rows[rows.current], layout, finish)) {
      ok = 0;
      break;
    }
    if (repeats_row_before(rows, layout.row_length, y)) {
      if (++pending == MAX_PENDING_ROWS) {
        ok = wpg_repeat_rows(pending, out);
        pending = 0;
      }
      continue;
    }
    if (pending > 0) {
      ok = wpg_repeat_rows(pending, out);
      pending = 0;
    }
    if (ok) {
      const size_t size = wpg_pack_row(rows.rows[rows.current], layout.row_length, packets);
      ok = write_all(packets, size, out);
    }
    rows.current ^= 1u;
  }
  if (ok && pending > 0) ok = wpg_repeat_rows(pending, out);
  release_row_pair(rows);
  release_row_buffer(packets);
  if (!ok) return 0;

  long rows_end = ftell(out);
  if (record_start < 0 || rows_start < 0 || rows_end < 0) return 0;
  if (fseek(out, record_start, SEEK_SET) != 0) return 0;
  uint32_t length = static_cast<uint32_t>(rows_end - rows_start) + BITMAP_HEADER_LENGTH;
  if (!wpg_record_head(RECORD_BITMAP, length, 1, out)) return 0;
  return fseek(out, rows_end, SEEK_SET) == 0;
}

int wpg_trailer(uint16_t, uint16_t, uint16_t, uint16_t, FILE* out) { return wpg_record_head(RECORD_END, 0, 0, out); }
