#include "converter/writers/pcx_writer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/byte_runs.h"
#include "converter/writers/pcx_vector.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/vector_ops.h"
#include "converter/writers/window_walk.h"
#include "converter/writers/write_all.h"

namespace {

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr uint8_t MAX_RUN = 63;

}  // namespace

int pcx_put_run(uint8_t v, uint8_t n, uint8_t* out) {
  if (n == 0) return 0;
  if (n == 1 && v < PCX_RUN_MARK) {
    out[0] = v;
    return 1;
  }
  out[0] = static_cast<uint8_t>(PCX_RUN_MARK | n);
  out[1] = v;
  return 2;
}

// A stretch of `count` equal bytes v: runs of 63 and one of the rest.
static uint8_t* pcx_put_stretch(uint8_t v, size_t count, uint8_t* out) {
  for (; count >= MAX_RUN; count -= MAX_RUN) out += pcx_put_run(v, MAX_RUN, out);
  return out + pcx_put_run(v, static_cast<uint8_t>(count), out);
}

// Codes `count` bytes, each XORed with `complement`: each is one packet,
// behind a count of 1 when it would pass for a count itself. `out` needs
// room for 2 * count + 16 bytes. Returns the end of the packets.
static inline uint8_t* pcx_put_singles(const uint8_t* row, size_t count, uint8_t complement, uint8_t* out) {
  size_t i = 0;
#if WRITERS_VECTOR
  if (count >= 8 && vector_paths.ssse3) i = pcx_vector_put_singles(row, count, complement, out);
#endif
  for (; i < count; ++i) {
    const uint8_t v = static_cast<uint8_t>(row[i] ^ complement);
    *out = PCX_SINGLE_MARK;
    out += v >= PCX_RUN_MARK;  // the count is kept only for a byte that would pass for one
    *out++ = v;
  }
  return out;
}

// From `i`, the singles up to the next pair of equal neighbours, then the
// stretch that pair starts, as runs of 63 and one of the rest (a stretch
// never reaches into the next row), at `out`. Returns where the next group
// starts.
static size_t pcx_pack_group(const uint8_t* row, size_t i, size_t length, uint8_t complement, uint8_t*& out) {
  const size_t pair = first_equal_neighbours(row, i, length);
  if (pair > i) out = pcx_put_singles(row + i, pair - i, complement, out);
  if (pair == length) return length;
  const uint8_t stored = row[pair];
  const size_t stretch = 2 + same_byte_run(row + pair + 2, length - pair - 2, stored);
  out = pcx_put_stretch(static_cast<uint8_t>(stored ^ complement), stretch, out);
  return pair + stretch;
}

#if WRITERS_VECTOR
namespace {

// PCX's packets for the window walk: singles 8 in one shuffle, a run of 64
// as a full run and one byte.
struct PcxWindowPackets {
  uint8_t complement;
  PcxVectorLanes lanes;

  VECTOR_SSSE3 uint8_t* literal(const uint8_t* bytes, unsigned count, uint8_t* out) const {
    return pcx_vector_literal(lanes, bytes, count, out);
  }
  VECTOR_SSSE3 uint8_t* run(uint8_t stored, unsigned count, uint8_t* out) const {
    const uint8_t value = static_cast<uint8_t>(stored ^ complement);
    if (count <= MAX_RUN) {
      out[0] = static_cast<uint8_t>(PCX_RUN_MARK | count);
      out[1] = value;
      return out + 2;
    }
    out += pcx_put_run(value, MAX_RUN, out);
    return out + pcx_put_run(value, static_cast<uint8_t>(count - MAX_RUN), out);
  }
  size_t packet(const uint8_t* row, size_t i, size_t length, uint8_t*& out) const {
    return pcx_pack_group(row, i, length, complement, out);
  }
};

VECTOR_SSSE3 uint8_t* pcx_pack_windows(const uint8_t* row, size_t length, uint8_t complement, uint8_t* out) {
  PcxWindowPackets packets{complement, pcx_vector_lanes(complement)};
  return walk_row_windows(row, length, packets, out);
}

}  // namespace
#endif

// Where SSSE3 is there, the row is coded from windows of its mask of equal
// neighbours; else, and for what no window shows the end of, a group (the
// singles before a run, and the run) at a time.
size_t pcx_pack_row(const uint8_t* row, size_t length, uint8_t complement, uint8_t* packets) {
#if WRITERS_VECTOR
  if (vector_paths.ssse3) return static_cast<size_t>(pcx_pack_windows(row, length, complement, packets) - packets);
#endif
  uint8_t* out = packets;
  for (size_t i = 0; i < length;) i = pcx_pack_group(row, i, length, complement, out);
  return static_cast<size_t>(out - packets);
}

int pcx_header(const PictureShape& picture, FILE* out) {
  const uint16_t width = picture.size.width;
  const uint16_t height = picture.size.height;
  uint8_t header[PCX_HEADER_SIZE] = {};
  header[0] = 0x0A;                    // manufacturer
  header[1] = 5;                       // version
  header[2] = 1;                       // run-length encoding
  header[3] = 1;                       // bits per pixel
  put_le16(header + 4, 0);             // window left
  put_le16(header + 6, 0);             // window top
  put_le16(header + 8, width - 1u);    // window right
  put_le16(header + 10, height - 1u);  // window bottom
  put_le16(header + 12, width);        // "resolution": the size in pixels
  put_le16(header + 14, height);
  header[65] = 1;                                // planes
  put_le16(header + 66, art_row_length(width));  // bytes per line, odd stays odd
  put_le16(header + 68, 0);                      // palette information
  return write_all(header, sizeof header, out);
}

// The rows are coded straight from the stored bytes: PCX stores 1 as white,
// as ART does, so the fetch's two inversions and the coder's complement
// fold into one XOR, and only the last byte is finished by hand (its bits
// beyond the width white, or black in reverse video).
int pcx_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  const ArtRowLayout layout = art_row_layout(width, image.even_padded_rows);
  const uint8_t input_flip = image.invert_input ? 0xFF : 0x00, output_flip = image.reverse_video ? 0x00 : 0xFF;
  const uint8_t complement = static_cast<uint8_t>(input_flip ^ output_flip);
  const size_t length = layout.row_length;
  // A row equal to the one before codes to the same packets: they go out
  // again as they are (blank rows, and the straight edges of clip art).
  RowPair rows = allocate_row_pair(length);
  uint8_t* packets = allocate_row_buffer(2 * length + 16);  // at most two bytes a byte, and a vector store's room
  size_t packed = 0;
  int ok = row_pair_allocated(rows) && packets != nullptr;
  for (uint16_t y = 0; y < picture.size.height && ok && length > 0; ++y) {
    uint8_t* row = rows.rows[rows.current];
    ok = art_fetch_row(in, row, layout, ART_AS_STORED);
    if (!ok) break;
    art_finish_stored_edge(row, layout, complement, output_flip);  // white beyond the width, black in reverse video
    if (!repeats_row_before(rows, length, y)) {
      packed = pcx_pack_row(row, length, complement, packets);
      rows.current ^= 1;
    }
    ok = write_all(packets, packed, out);
  }
  free(packets);
  release_row_pair(rows);
  return ok;
}

int pcx_trailer(const PictureShape&, FILE*) { return 1; }
