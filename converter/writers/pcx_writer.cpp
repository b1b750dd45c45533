#include "converter/writers/pcx_writer.h"

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/byte_runs.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr uint8_t RUN_MARK = 0xC0;  // both top bits set: a count byte
constexpr uint8_t MAX_RUN = 63;

}  // namespace

int pcx_put_run(uint8_t v, uint8_t n, FILE* out) {
  if (n == 0) return 0;
  if (n == 1 && v < RUN_MARK) return putc_unlocked(v, out) != EOF ? 1 : 0;
  if (putc_unlocked(RUN_MARK | n, out) == EOF) return 0;
  return putc_unlocked(v, out) != EOF ? 2 : 0;
}

// Each stretch of equal bytes becomes runs of 63 and one of the rest; a
// stretch never reaches into the next row.
int pcx_code_row(const uint8_t* row, size_t length, uint8_t complement, FILE* out) {
  size_t i = 0;
  while (i < length) {
    const uint8_t stored = row[i];
    // Most stretches of a drawing are one byte long: check the neighbour first.
    size_t stretch = 1;
    if (i + 1 < length && row[i + 1] == stored) stretch = 2 + same_byte_run(row + i + 2, length - i - 2, stored);
    i += stretch;
    const uint8_t v = static_cast<uint8_t>(stored ^ complement);
    for (; stretch >= MAX_RUN; stretch -= MAX_RUN)
      if (!pcx_put_run(v, MAX_RUN, out)) return 0;
    if (stretch > 0 && !pcx_put_run(v, static_cast<uint8_t>(stretch), out)) return 0;
  }
  return 1;
}

int pcx_header(uint16_t width, uint16_t height, uint16_t, uint16_t, FILE* out) {
  uint8_t header[PCX_HEADER_SIZE] = {};
  header[0] = 0x0A;  // manufacturer
  header[1] = 5;     // version
  header[2] = 1;     // run-length encoding
  header[3] = 1;     // bits per pixel
  put_le16(header + 4, 0);                      // window left
  put_le16(header + 6, 0);                      // window top
  put_le16(header + 8, width - 1u);             // window right
  put_le16(header + 10, height - 1u);           // window bottom
  put_le16(header + 12, width);                 // "resolution": the size in pixels
  put_le16(header + 14, height);
  header[65] = 1;                               // planes
  put_le16(header + 66, art_row_length(width));  // bytes per line, odd stays odd
  put_le16(header + 68, 0);                     // palette information
  return write_all(header, sizeof header, out) ? 1 : 0;
}

int pcx_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
              int invert_input, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  const ArtRowFinish finish = {invert_input != 0, true, false};
  // PCX stores 1 as white: the coder takes each byte complemented.
  const uint8_t complement = reverse_video ? 0x00 : 0xFF;
  uint8_t* row = allocate_row_buffer(layout.row_length);
  int ok = 1;
  for (uint16_t y = 0; y < height && ok; ++y)
    ok = art_fetch_row(in, row, layout, finish) && pcx_code_row(row, layout.row_length, complement, out);
  free(row);
  return ok;
}

int pcx_trailer(uint16_t, uint16_t, uint16_t, uint16_t, FILE*) { return 1; }
