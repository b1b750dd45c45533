#include "rescue/picture_sentences.h"

#include <cstring>

#include "converter/art_source.h"

namespace {

struct Magic {
  uint8_t bytes[4];
  size_t length;
  const char* kind;
};

const Magic KINDS[] = {
    {{0x89, 0x50, 0x4e, 0x47}, 4, "a PNG picture"},  {{0x47, 0x49, 0x46, 0x38}, 4, "a GIF picture"},
    {{0xff, 0xd8, 0xff, 0}, 3, "a JPEG picture"},    {{0x42, 0x4d, 0, 0}, 2, "a BMP picture"},
    {{0x49, 0x49, 0x2a, 0x00}, 4, "a TIFF picture"}, {{0x4d, 0x4d, 0x00, 0x2a}, 4, "a TIFF picture"},
    {{0x50, 0x4b, 0x03, 0x04}, 4, "a ZIP archive"},  {{0x25, 0x50, 0x44, 0x46}, 4, "a PDF document"},
};

// Another kind of file by its first bytes, or null.
const char* file_kind(const uint8_t* head, size_t length) {
  for (const Magic& magic : KINDS)
    if (length >= magic.length && std::memcmp(head, magic.bytes, magic.length) == 0) return magic.kind;
  const size_t judged = length < 512 ? length : 512;
  for (size_t i = 0; i < judged; ++i) {
    const uint8_t b = head[i];
    if (!(b == 9 || b == 10 || b == 13 || (b >= 32 && b < 127))) return nullptr;
  }
  return "a text file";
}

}  // namespace

std::string plain_sentence(const std::string& name, const uint8_t* head, size_t head_length, uint64_t size) {
  if (size == 0) return name + " is empty (0 bytes)";
  ArtHeader header{};
  const bool whole_header = size >= ART_HEADER_SIZE && head_length >= ART_HEADER_SIZE;
  if (whole_header) std::memcpy(header.bytes, head, ART_HEADER_SIZE);
  const bool is_art = whole_header && art_header_is_valid(header);
  const char* kind = is_art ? nullptr : file_kind(head, head_length);
  if (kind != nullptr) return name + " is " + kind + ", not a First Publisher ART picture";
  if (size < ART_HEADER_SIZE)
    return name + " is shorter than an ART picture's 8-byte header (" + std::to_string(size) + " bytes)";
  if (!is_art) return name + " does not start as a First Publisher ART picture does";
  const uint16_t width = art_width(header);
  const uint16_t height = art_height(header);
  if (width == 0) return "the header says the picture is 0 pixels wide";
  if (height == 0) return "the header says the picture is 0 rows tall";
  const ArtRowLayout layout = art_row_layout(width, ART_EVEN_PADDED_ROWS);
  const uint64_t stride = uint64_t{layout.row_length} + (layout.pad_byte ? 1u : 0u);
  const uint64_t rows = (size - ART_HEADER_SIZE) / stride;
  if (rows < height)
    return "the file ends inside the picture: " + std::to_string(rows) + " of its " + std::to_string(height) +
           " rows are there";
  return "";
}
