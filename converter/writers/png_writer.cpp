#include "converter/writers/png_writer.h"

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/png_stream.h"
#include "converter/writers/row_buffer.h"

namespace {

constexpr size_t PHYS_LENGTH = 9;
constexpr uint8_t BIT_DEPTH = 1;
constexpr uint8_t UNIT_METRE = 1;

}  // namespace

uint32_t png_pixels_per_metre(uint16_t density) { return (uint32_t{density} * 10000u + 127u) / 254u; }

int png_header(const PictureShape& picture, FILE* out) {
  uint8_t phys[PHYS_LENGTH];
  put_be32(phys + 0, png_pixels_per_metre(picture.density.x));
  put_be32(phys + 4, png_pixels_per_metre(picture.density.y));
  phys[8] = UNIT_METRE;
  return png_write_start(picture.size.width, picture.size.height, BIT_DEPTH, out) &&
         png_write_chunk("pHYs", phys, sizeof phys, out);
}

// Deflates one row at a time (filter byte 0, then the row). A picture that
// ends early still gets its stream finished, so the rows read stay readable.
int png_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  const ArtRowLayout layout = art_row_layout(width, image.even_padded_rows);
  // PNG grey stores 0 as black, as ART does: the fetch's last inversion is turned round.
  const ArtRowFinish finish = art_finish_for(image.invert_input, image.reverse_video, 0);
  const size_t line_length = 1u + layout.row_length;
  uint8_t* line = allocate_row_buffer(line_length);
  if (line == nullptr) return 0;
  line[0] = PNG_FILTER_NONE;
  PngLines lines;
  if (!png_lines_begin(lines, out)) {
    free(line);
    return 0;
  }
  bool ok = true, complete = true;
  for (uint16_t y = 0; y < picture.size.height && ok; ++y) {
    if (!art_fetch_row(in, line + 1, layout, finish)) {
      complete = false;
      break;
    }
    line[layout.row_length] =
        static_cast<uint8_t>(line[layout.row_length] & layout.edge_mask);  // bits beyond the width: 0
    ok = png_lines_add(lines, line, line_length);
  }
  // What was read is finished and written even when the picture ended early.
  if (ok) ok = png_lines_finish(lines);
  png_lines_release(lines);
  free(line);
  return ok && complete;
}

int png_trailer(const PictureShape&, FILE* out) { return png_write_end(out); }
