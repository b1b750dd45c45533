#include "converter/writers/tiff_writer.h"

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

const uint8_t TIFF_FILE_HEADER[8] = {'I', 'I', 42, 0, 8, 0, 0, 0};  // little-endian, directory at 8

constexpr uint16_t TYPE_SHORT = 3;
constexpr uint16_t TYPE_LONG = 4;
constexpr uint16_t TYPE_RATIONAL = 5;
constexpr uint16_t ENTRY_COUNT = 10;
constexpr uint32_t STRIP_OFFSET = 8 + 2 + ENTRY_COUNT * 12 + 4;  // first byte after the directory: 134

enum class Value { Constant, Width, Height, RunningOffset, StripBytes };

struct DirectoryEntry {
  uint16_t tag;
  uint16_t type;
  Value value;
  uint32_t constant;
  uint32_t offset_growth;  // how far the running offset moves past this entry's data
};

bool write_rational(uint16_t numerator, FILE* out) {
  uint8_t rational[8];
  put_le32(rational, numerator);
  put_le32(rational + 4, 1);
  return write_all(rational, sizeof rational, out);
}

}  // namespace

int tiff_header(const PictureShape& picture, FILE* out) {
  const uint16_t width = picture.size.width;
  const uint16_t height = picture.size.height;
  const uint32_t strip_bytes = uint32_t{height} * art_row_length(width);
  const DirectoryEntry entries[ENTRY_COUNT] = {
      {0x00FF, TYPE_SHORT, Value::Constant, 1, 0},                // SubfileType: full resolution
      {0x0100, TYPE_SHORT, Value::Width, 0, 0},                   // ImageWidth
      {0x0101, TYPE_SHORT, Value::Height, 0, 0},                  // ImageLength
      {0x0103, TYPE_SHORT, Value::Constant, 1, 0},                // Compression: none
      {0x0106, TYPE_SHORT, Value::Constant, 0, 0},                // Photometric: WhiteIsZero
      {0x0111, TYPE_LONG, Value::RunningOffset, 0, strip_bytes},  // StripOffsets
      {0x0116, TYPE_LONG, Value::Height, 0, 0},                   // RowsPerStrip
      {0x0117, TYPE_LONG, Value::StripBytes, 0, 0},               // StripByteCounts
      {0x011A, TYPE_RATIONAL, Value::RunningOffset, 0, 8},        // XResolution
      {0x011B, TYPE_RATIONAL, Value::RunningOffset, 0, 8},        // YResolution
  };
  if (!write_all(TIFF_FILE_HEADER, sizeof TIFF_FILE_HEADER, out)) return 0;
  uint8_t count[2];
  put_le16(count, ENTRY_COUNT);
  if (!write_all(count, sizeof count, out)) return 0;
  uint32_t running_offset = STRIP_OFFSET;
  for (const DirectoryEntry& entry : entries) {
    uint32_t value = entry.constant;
    switch (entry.value) {
      case Value::Constant: break;
      case Value::Width: value = width; break;
      case Value::Height: value = height; break;
      case Value::StripBytes: value = strip_bytes; break;
      case Value::RunningOffset:
        value = running_offset;
        running_offset += entry.offset_growth;
        break;
    }
    uint8_t field[12];
    put_le16(field, entry.tag);
    put_le16(field + 2, entry.type);
    put_le32(field + 4, 1);      // count
    put_le32(field + 8, value);  // a SHORT sits in the first two bytes, the rest 0
    if (!write_all(field, sizeof field, out)) return 0;
  }
  uint8_t next_directory[4] = {0, 0, 0, 0};
  return write_all(next_directory, sizeof next_directory, out);
}

int tiff_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(picture.size.width, image.even_padded_rows);
  const ArtRowFinish finish = art_finish_for(image.invert_input, image.reverse_video, 1);  // WhiteIsZero
  uint8_t* row = allocate_row_buffer(layout.row_length);
  if (row == nullptr) return 0;
  int ok = 1;
  for (uint16_t y = 0; y < picture.size.height && ok; ++y)
    ok = art_fetch_row(in, row, layout, finish) && write_all(row, layout.row_length, out);
  free(row);
  return ok;
}

int tiff_trailer(const PictureShape& picture, FILE* out) {
  return write_rational(picture.density.x, out) && write_rational(picture.density.y, out);
}
