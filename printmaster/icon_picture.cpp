#include "printmaster/icon_picture.h"

#include <cstring>

namespace {

const uint8_t SHAPE_HEAD[3] = {11, 52, 88};  // bytes per row, rows, pixels per row
constexpr size_t SHAPE_ROW_BYTES = ICON_SHAPE_WIDTH / 8;

bool shape_ink(const uint8_t* record, int x, int y) {
  const uint8_t byte = record[ICON_SHAPE_HEAD + static_cast<size_t>(y) * SHAPE_ROW_BYTES + static_cast<size_t>(x >> 3)];
  return ((byte >> (7 - (x & 7))) & 1) != 0;
}

bool is_blank_glyph(uint8_t b) { return b == 0x00 || b == 0x20 || b == 0xFF; }

bool is_safe_in_file_name(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

}  // namespace

bool icon_has_shape_head(const uint8_t* bytes) { return memcmp(bytes, SHAPE_HEAD, sizeof SHAPE_HEAD) == 0; }

bool icon_has_drawing(const uint8_t* record, size_t length) {
  return length >= SHAPE_RECORD_LENGTH && icon_has_shape_head(record);
}

void icon_art(const uint8_t* record, uint8_t* art) {
  const uint8_t header[8] = {0, 0, ICON_ART_WIDTH & 0xFF,  ICON_ART_WIDTH >> 8,
                             0, 0, ICON_ART_HEIGHT & 0xFF, ICON_ART_HEIGHT >> 8};
  memcpy(art, header, sizeof header);
  uint8_t* rows = art + sizeof header;
  memset(rows, 0xFF, ICON_ART_SIZE - sizeof header);  // all white
  for (int y = 0; y < ICON_ART_HEIGHT; ++y) {
    uint8_t* row = rows + static_cast<size_t>(y) * ICON_ART_ROW_BYTES;
    for (int x = 0; x < ICON_ART_WIDTH; ++x)
      if (shape_ink(record, x / ICON_PIXEL_WIDTH, y / ICON_PIXEL_HEIGHT))
        row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~(0x80u >> (x & 7)));
  }
}

std::string icon_file_base(const std::string& library_base, uint32_t number, const IconNameRecord& name) {
  size_t start = 0, end = NAME_RECORD_LENGTH;
  while (start < end && is_blank_glyph(name.bytes[start])) ++start;
  while (end > start && is_blank_glyph(name.bytes[end - 1])) --end;
  const std::string shown(reinterpret_cast<const char*>(name.bytes + start), end - start);
  // A name of dots alone would make a hidden file or climb a folder.
  const bool nameless = shown.find_first_not_of('.') == std::string::npos;
  std::string base = library_base + "-" + std::to_string(number) + (nameless ? "" : "-" + shown);
  for (char& c : base)
    if (!is_safe_in_file_name(c)) c = '_';
  return base;
}
