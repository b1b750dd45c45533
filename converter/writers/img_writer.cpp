#include "converter/writers/img_writer.h"

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

constexpr size_t IMG_HEADER_SIZE = 16;
constexpr uint8_t BIT_STRING = 0x80;
constexpr size_t ITEM_HEAD = 2;         // 0x80 and the byte count
constexpr size_t MAX_ITEM_BYTES = 255;  // the count is one byte
constexpr uint32_t MICRONS_PER_INCH = 25400;

// A row longer than one item holds is stored as items of 255 bytes and the rest.
bool write_long_scanline(const uint8_t* row, size_t length, FILE* out) {
  for (size_t done = 0; done < length;) {
    const size_t n = length - done < MAX_ITEM_BYTES ? length - done : MAX_ITEM_BYTES;
    const uint8_t head[ITEM_HEAD] = {BIT_STRING, static_cast<uint8_t>(n)};
    if (!write_all(head, sizeof head, out) || !write_all(row + done, n, out)) return false;
    done += n;
  }
  return true;
}

}  // namespace

uint16_t img_pixel_microns(uint16_t density) {
  if (density == 0) return 0;
  return static_cast<uint16_t>((MICRONS_PER_INCH + density / 2u) / density);
}

int img_header(const PictureShape& picture, FILE* out) {
  uint8_t header[IMG_HEADER_SIZE];
  put_be16(header + 0, 1);  // version
  put_be16(header + 2, 8);  // header length in words
  put_be16(header + 4, 1);  // planes
  put_be16(header + 6, 2);  // pattern length
  put_be16(header + 8, img_pixel_microns(picture.density.x));
  put_be16(header + 10, img_pixel_microns(picture.density.y));
  put_be16(header + 12, picture.size.width);
  put_be16(header + 14, picture.size.height);
  return write_all(header, sizeof header, out);
}

int img_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(picture.size.width, image.even_padded_rows);
  const ArtRowFinish finish = art_finish_for(image.invert_input, image.reverse_video, 1);
  const size_t length = layout.row_length;
  uint8_t* scanline = allocate_row_buffer(ITEM_HEAD + length);
  if (scanline == nullptr) return 0;
  scanline[0] = BIT_STRING;
  scanline[1] = static_cast<uint8_t>(length);
  int ok = 1;
  for (uint16_t y = 0; y < picture.size.height && ok; ++y) {
    ok = art_fetch_row(in, scanline + ITEM_HEAD, layout, finish);
    if (!ok) break;
    if (length <= MAX_ITEM_BYTES)
      ok = write_all(scanline, ITEM_HEAD + length, out);
    else
      ok = write_long_scanline(scanline + ITEM_HEAD, length, out);
  }
  free(scanline);
  return ok;
}

int img_trailer(const PictureShape&, FILE*) { return 1; }
