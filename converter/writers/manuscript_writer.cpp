#include "converter/writers/manuscript_writer.h"

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/row_buffer.h"

namespace {

constexpr size_t MANUSCRIPT_HEADER_SIZE = 9;
constexpr uint8_t LETTER_BIT = 'B';
constexpr uint8_t LETTER_RLE = 'R';
constexpr size_t MAX_RUN = 128;
constexpr uint8_t BLACK = 0x80;

// Leading one bits of a byte.
unsigned leading_ones(uint8_t byte) {
  return byte == 0xFF ? 8u : static_cast<unsigned>(__builtin_clz(static_cast<unsigned>(~byte & 0xFFu)) - 24);
}

}  // namespace

int manuscript_code_row(const uint8_t* row, size_t length, int flip_colour, FILE* out) {
  const size_t total = 8 * length;
  size_t pixel = 0;
  while (pixel < total) {
    const unsigned colour = (row[pixel >> 3] >> (7 - (pixel & 7))) & 1u;
    const uint8_t toggle = colour ? 0x00 : 0xFF;  // makes the run's colour read as ones
    const size_t limit = total - pixel < MAX_RUN ? total : pixel + MAX_RUN;
    const size_t start = pixel;
    while (pixel < limit) {
      const unsigned offset = pixel & 7;
      const unsigned same = leading_ones(static_cast<uint8_t>((row[pixel >> 3] ^ toggle) << offset));
      const unsigned left_in_byte = 8 - offset;
      pixel += same < left_in_byte ? same : left_in_byte;
      if (same < left_in_byte) break;
    }
    if (pixel > limit) pixel = limit;
    const size_t run = pixel - start;
    const uint8_t code = static_cast<uint8_t>(((colour ^ (flip_colour ? 1u : 0u)) ? BLACK : 0) | (run & 0x7F));
    if (putc(code, out) == EOF) return 0;
  }
  return 1;
}

int manuscript_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int rle, FILE* out) {
  uint8_t header[MANUSCRIPT_HEADER_SIZE];
  header[0] = rle ? LETTER_RLE : LETTER_BIT;
  put_le16(header + 1, x_density);
  put_le16(header + 3, y_density);
  put_le16(header + 5, height);
  put_le16(header + 7, art_row_length(width));
  return fwrite(header, 1, sizeof header, out) == sizeof header ? 1 : 0;
}

int manuscript_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
                     int invert_input, int rle, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  // RLE flips each run's colour for reverse video instead of the pixels.
  const ArtRowFinish finish = {invert_input != 0, true, !rle && reverse_video};
  uint8_t* row = allocate_row_buffer(layout.row_length);
  int ok = 1;
  for (uint16_t y = 0; y < height && ok; ++y) {
    ok = art_fetch_row(in, row, layout, finish);
    if (!ok) break;
    if (rle)
      ok = manuscript_code_row(row, layout.row_length, reverse_video, out);
    else
      ok = fwrite(row, 1, layout.row_length, out) == layout.row_length;
  }
  free(row);
  return ok;
}

int manuscript_trailer(uint16_t, uint16_t, uint16_t, uint16_t, int, FILE*) { return 1; }
