#include "converter/writers/wpg_writer.h"

#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/byte_runs.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/vector_ops.h"
#include "converter/writers/window_walk.h"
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

// The packet "repeat the previous row": 0x00 and the low byte of the count.
static int wpg_repeat_rows(unsigned count, FILE* out) {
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

#if WRITERS_VECTOR
// WPG's packets for the window walk; packets are that short in clip art.
struct WpgWindowPackets {
  uint8_t* literal(const uint8_t* bytes, unsigned count, uint8_t* out) const {
    if (count - 1 < 16) {  // 1 to 16 bytes (0 wraps round): one block copy, the room behind being the buffer's
      out[0] = static_cast<uint8_t>(count);
      memcpy(out + 1, bytes, 16);
      return out + count + 1;
    }
    return count != 0 ? put_literal(bytes, count, 0, out) : out;
  }
  uint8_t* run(uint8_t value, unsigned count, uint8_t* out) const {
    return put_run(value, count, out);  // at most 64 bytes: under either run limit
  }
  size_t packet(const uint8_t* row, size_t i, size_t length, uint8_t*& out) const {
    return wpg_pack_packet(row, i, length, out);
  }
};
#endif

}  // namespace

// Packets are coded where they start: from windows of the row's mask of
// equal neighbours where SSE2 is there, else (and for what no window shows
// the end of) one at a time.
size_t wpg_pack_row(const uint8_t* row, size_t length, uint8_t* packets) {
  uint8_t* out = packets;
#if WRITERS_VECTOR
  if (vector_paths.sse2) {
    WpgWindowPackets emit;
    return static_cast<size_t>(walk_row_windows(row, length, emit, out) - packets);
  }
#endif
  for (size_t i = 0; i < length;) i = wpg_pack_packet(row, i, length, out);
  return static_cast<size_t>(out - packets);
}

int wpg_header(const PictureShape& picture, FILE* out) {
  if (!write_all(WPG_PREFIX, sizeof WPG_PREFIX, out)) return 0;
  if (!wpg_record_head(RECORD_START, START_LENGTH, 0, out)) return 0;
  uint8_t start[START_LENGTH];
  start[0] = 1;  // record version
  start[1] = 0;  // flags
  put_le16(start + 2, wpg_units(picture.size.width, picture.density.x));
  put_le16(start + 4, wpg_units(picture.size.height, picture.density.y));
  return write_all(start, sizeof start, out);
}

namespace {

// LibreOffice reads WPG through libwpg, which drops a bitmap whose rows
// decode to more than ((D - 1) / 3 + 1) * 255 bytes, D being the bytes that
// code them (measured with libwpg 0.3.3's wpg2svg: 255 white rows of 16
// pixels coded in 4 bytes show, 256 do not). The rows go out so that every
// prefix of them keeps within that.
constexpr uint64_t libwpg_decoded_limit(uint64_t data) { return ((data - 1) / 3 + 1) * 255; }

// The coded rows so far, and where they go.
struct WpgRowsOut {
  FILE* out;
  uint8_t* packets;  // room for wpg_packed_row_limit(length)
  size_t length;     // bytes in a row
  uint64_t decoded;  // row bytes the packets so far decode to
  uint64_t data;     // bytes of those packets
};

// One row as literal packets of up to 127 bytes: more bytes than it decodes
// to, so it always keeps a row of two bytes or more within the limit.
size_t wpg_literal_row(const uint8_t* row, size_t length, uint8_t* packets) {
  uint8_t* out = packets;
  for (size_t i = 0; i < length; i += MAX_LITERAL) {
    const size_t count = length - i < MAX_LITERAL ? length - i : MAX_LITERAL;
    *out++ = static_cast<uint8_t>(count);
    memcpy(out, row + i, count);
    out += count;
  }
  return static_cast<size_t>(out - packets);
}

// Codes and writes one row: as literal and run packets, or, where those
// would pass the limit, as literals alone. 1 on success.
int wpg_put_row(WpgRowsOut& rows, const uint8_t* row) {
  size_t size = wpg_pack_row(row, rows.length, rows.packets);
  if (rows.decoded + rows.length > libwpg_decoded_limit(rows.data + size))
    size = wpg_literal_row(row, rows.length, rows.packets);
  rows.decoded += rows.length;
  rows.data += size;
  return write_all(rows.packets, size, rows.out);
}

// Writes `count` repeats of `row`, the row before: one packet for as many
// as the limit allows, and each row it does not allow coded again, until
// repeats fit once more. Rows of one byte pay for a repeat only two at a
// time, so one packet leaves room for two of them unless `last`. 1 on success.
int wpg_put_repeats(WpgRowsOut& rows, unsigned count, const uint8_t* row, bool last) {
  const uint64_t room = (!last && rows.length == 1) ? 2 : 0;
  while (count > 0) {
    const uint64_t limit = libwpg_decoded_limit(rows.data + 2);
    uint64_t fit = limit > rows.decoded ? (limit - rows.decoded) / rows.length : 0;
    fit = fit > room ? fit - room : 0;
    const unsigned repeats = fit < count ? static_cast<unsigned>(fit) : count;
    if (repeats > 0) {
      if (!wpg_repeat_rows(repeats, rows.out)) return 0;
      rows.decoded += uint64_t{repeats} * rows.length;
      rows.data += 2;
      count -= repeats;
    }
    if (count > 0) {
      if (!wpg_put_row(rows, row)) return 0;
      --count;
    }
  }
  return 1;
}

}  // namespace

// Writes the Bitmap record with a placeholder length, codes the rows (a row
// equal to the one before becomes a repeat count), then seeks back and puts
// the real length into the head. The long form keeps the head 6 bytes.
int wpg_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  const uint16_t height = picture.size.height;
  long record_start = ftell(out);
  if (!wpg_record_head(RECORD_BITMAP, BITMAP_HEADER_LENGTH, 1, out)) return 0;
  uint8_t bitmap_header[BITMAP_HEADER_LENGTH];
  put_le16(bitmap_header + 0, width);
  put_le16(bitmap_header + 2, height);
  put_le16(bitmap_header + 4, 1);  // bits per pixel
  put_le16(bitmap_header + 6, picture.density.x);
  put_le16(bitmap_header + 8, picture.density.y);
  if (!write_all(bitmap_header, sizeof bitmap_header, out)) return 0;
  long rows_start = ftell(out);

  const ArtRowLayout layout = art_row_layout(width, image.even_padded_rows);
  // WPG stores 1 as white: the row fetch's last inversion is turned round.
  const ArtRowFinish finish = art_finish_for(image.invert_input, image.reverse_video, 0);
  RowPair rows = allocate_row_pair(layout.row_length);
  // A coded row goes out in one write.
  WpgRowsOut coded{out, allocate_row_buffer(wpg_packed_row_limit(layout.row_length)), layout.row_length, 0, 0};
  unsigned pending = 0;  // repeats of the row before, rows.rows[rows.current ^ 1]
  int ok = row_pair_allocated(rows) && coded.packets != nullptr;
  for (uint16_t y = 0; y < height && ok; ++y) {
    if (!art_fetch_row(in, rows.rows[rows.current], layout, finish)) {
      ok = 0;
      break;
    }
    if (repeats_row_before(rows, layout.row_length, y)) {
      if (++pending == MAX_PENDING_ROWS) {
        ok = wpg_put_repeats(coded, pending, rows.rows[rows.current ^ 1u], false);
        pending = 0;
      }
      continue;
    }
    if (pending > 0) {
      ok = wpg_put_repeats(coded, pending, rows.rows[rows.current ^ 1u], false);
      pending = 0;
    }
    if (ok) ok = wpg_put_row(coded, rows.rows[rows.current]);
    rows.current ^= 1u;
  }
  if (ok && pending > 0) ok = wpg_put_repeats(coded, pending, rows.rows[rows.current ^ 1u], true);
  release_row_pair(rows);
  free(coded.packets);
  if (!ok) return 0;

  // A stream that cannot tell or take its position fails as a write would.
  long rows_end = ftell(out);
  if (record_start < 0 || rows_start < 0 || rows_end < 0) return note_write(0);
  if (fseek(out, record_start, SEEK_SET) != 0) return note_write(0);
  uint32_t length = static_cast<uint32_t>(rows_end - rows_start) + BITMAP_HEADER_LENGTH;
  if (!wpg_record_head(RECORD_BITMAP, length, 1, out)) return 0;
  return note_write(fseek(out, rows_end, SEEK_SET) == 0);
}

int wpg_trailer(const PictureShape&, FILE* out) { return wpg_record_head(RECORD_END, 0, 0, out); }
