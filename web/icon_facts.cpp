// What the page asks of the icon code that pmicons uses, so that its
// drawings and "Save as" files are pmicons' own: the icon's ART and the
// name its pictures get. Built into the page's pubcvt only.
#include <cstdint>
#include <cstring>
#include <string>

#include "printmaster/icon_picture.h"

namespace {

std::string icon_answer;  // the last name, kept until the next call

}  // namespace

extern "C" {

// The record sizes of the library's two files: [0] name, [1] shape.
void page_icon_record_sizes(uint32_t* sizes) {
  sizes[0] = NAME_RECORD_LENGTH;
  sizes[1] = SHAPE_RECORD_LENGTH;
}

// The ART file of the shape record `record` (`length` bytes of it, fewer
// at the end of the file) into `art` (ICON_ART_SIZE bytes): its size, or
// 0 when the record is no drawing.
uint32_t page_icon_art(const uint8_t* record, uint32_t length, uint8_t* art) {
  if (!icon_has_drawing(record, length)) return 0;
  icon_art(record, art);
  return static_cast<uint32_t>(ICON_ART_SIZE);
}

// "LIBRARY-N-NAME" for the name record `name` (NAME_RECORD_LENGTH bytes).
const char* page_icon_file_base(const char* library_base, uint32_t number, const uint8_t* name) {
  IconNameRecord record;
  std::memcpy(record.bytes, name, NAME_RECORD_LENGTH);
  icon_answer = icon_file_base(library_base, number, record);
  return icon_answer.c_str();
}

}  // extern "C"
