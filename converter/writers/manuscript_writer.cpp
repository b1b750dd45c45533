#include "converter/writers/manuscript_writer.h"

#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/byte_runs.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

constexpr size_t MANUSCRIPT_HEADER_SIZE = 9;
constexpr uint8_t LETTER_BIT = 'B';
constexpr uint8_t LETTER_RLE = 'R';
constexpr size_t MAX_RUN = 128;
constexpr uint8_t BLACK = 0x80;

// What a byte holds, as runs: the length of its first run (8 for a byte of
// one colour), of its last run, and the run bytes of the complete runs
// between them, ready to copy out (with and without the colour flipped).
struct ByteRuns {
  uint8_t first_length;
  uint8_t last_length;
  uint8_t inner_count;
  uint8_t inner[2][8];
};

const ByteRuns* byte_runs_table() {
  static ByteRuns table[256];
  static bool built = false;
  if (built) return table;
  for (unsigned b = 0; b < 256; ++b) {
    ByteRuns& r = table[b];
    r = {};
    unsigned lengths[8], colours[8], count = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      const unsigned colour = (b >> (7 - bit)) & 1u;
      if (count > 0 && colours[count - 1] == colour) {
        ++lengths[count - 1];
      } else {
        colours[count] = colour;
        lengths[count++] = 1;
      }
    }
    r.first_length = static_cast<uint8_t>(lengths[0]);
    r.last_length = static_cast<uint8_t>(lengths[count - 1]);
    for (unsigned i = 1; i + 1 < count; ++i, ++r.inner_count) {
      const uint8_t code = static_cast<uint8_t>((colours[i] ? BLACK : 0) | lengths[i]);
      r.inner[0][r.inner_count] = code;
      r.inner[1][r.inner_count] = static_cast<uint8_t>(code ^ BLACK);
    }
  }
  built = true;
  return table;
}

}  // namespace

// Works a byte at a time: the run carried in from the left either grows by
// the byte's first run or is written out; the complete runs inside the byte
// are copied from the table; the byte's last run is carried on.
size_t manuscript_row_runs(const uint8_t* row, size_t length, int flip_colour, uint8_t* runs) {
  const ByteRuns* table = byte_runs_table();
  const unsigned flip = flip_colour ? 1u : 0u;
  uint8_t* out = runs;
  unsigned carry_colour = 0;
  size_t carry_length = 0;
  auto emit = [&](unsigned colour, size_t n) {
    *out++ = static_cast<uint8_t>(((colour ^ flip) ? BLACK : 0) | (n & 0x7F));
  };
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = row[i];
    const ByteRuns& r = table[byte];
    const unsigned colour = byte >> 7;
    if (r.first_length == 8) {
      // A stretch of whole bytes of one colour joins the carried run at once.
      const size_t bytes = 1 + same_byte_run(row + i + 1, length - i - 1, byte);
      if (carry_length == 0 || carry_colour != colour) {
        if (carry_length > 0) emit(carry_colour, carry_length);
        carry_colour = colour;
        carry_length = 0;
      }
      carry_length += 8 * bytes;
      for (; carry_length > MAX_RUN; carry_length -= MAX_RUN) emit(colour, MAX_RUN);
      i += bytes - 1;
      continue;
    }
    if (carry_length > 0 && carry_colour == colour) {
      carry_length += r.first_length;
      if (carry_length > MAX_RUN) {  // a run is at most 128 pixels
        emit(colour, MAX_RUN);
        carry_length -= MAX_RUN;
      }
    } else {
      if (carry_length > 0) emit(carry_colour, carry_length);
      carry_colour = colour;
      carry_length = r.first_length;
    }
    emit(carry_colour, carry_length);
    memcpy(out, r.inner[flip], 8);
    out += r.inner_count;
    carry_colour = byte & 1u;
    carry_length = r.last_length;
  }
  if (carry_length > 0) emit(carry_colour, carry_length);
  return static_cast<size_t>(out - runs);
}

int manuscript_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int rle, FILE* out) {
  uint8_t header[MANUSCRIPT_HEADER_SIZE];
  header[0] = rle ? LETTER_RLE : LETTER_BIT;
  put_le16(header + 1, x_density);
  put_le16(header + 3, y_density);
  put_le16(header + 5, height);
  put_le16(header + 7, art_row_length(width));
  return write_all(header, sizeof header, out);
}

int manuscript_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
                     int invert_input, int rle, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  // RLE flips each run's colour for reverse video instead of the pixels.
  const ArtRowFinish finish = art_finish_for(invert_input, rle ? 0 : reverse_video, 1);
  uint8_t* row = allocate_row_buffer(layout.row_length);
  // A run is at least one pixel: a row needs at most a run byte per pixel,
  // and the coder copies 8 bytes at a time.
  uint8_t* runs = rle ? allocate_row_buffer(8u * layout.row_length + 8u) : nullptr;
  int ok = 1;
  for (uint16_t y = 0; y < height && ok; ++y) {
    ok = art_fetch_row(in, row, layout, finish);
    if (!ok) break;
    if (rle) {
      const size_t count = manuscript_row_runs(row, layout.row_length, reverse_video, runs);
      ok = write_all(runs, count, out);
    } else {
      ok = write_all(row, layout.row_length, out);
    }
  }
  release_row_buffer(runs);
  release_row_buffer(row);
  return ok;
}

int manuscript_trailer(uint16_t, uint16_t, uint16_t, uint16_t, int, FILE*) { return 1; }
