// What the page asks of the icon code that pmicons uses, so that its
// drawings and "Save as" files are pmicons' own: the icon's ART, the name
// its pictures get, and the library's listing as icopik lists it. Built
// into the page's pubcvt only.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/terminal_text.h"
#include "icons/library_files.h"
#include "pmicons/messages.h"
#include "printmaster/icon_picture.h"
#include "web/page_records.h"

namespace {

std::string icon_answer;  // the last name, kept until the next call

}  // namespace

extern "C" {

// The record sizes of the library's two files, and the size of the ART
// file an icon makes.
void page_icon_sizes(PageIconSizes* sizes) {
  sizes->name_record = NAME_RECORD_LENGTH;
  sizes->shape_record = SHAPE_RECORD_LENGTH;
  sizes->icon_art = static_cast<uint32_t>(ICON_ART_SIZE);
}

// The listing of a library whose files hold `names_size` and
// `shapes_size` bytes: icopik lists every whole name record; those past
// the shape file's last record (a record cut short counts) have no icon.
void page_icon_listing(uint32_t names_size, uint32_t shapes_size, PageIconListing* listing) {
  listing->listed = names_size / NAME_RECORD_LENGTH;
  const uint32_t shapes = shapes_size / SHAPE_RECORD_LENGTH + (shapes_size % SHAPE_RECORD_LENGTH != 0 ? 1u : 0u);
  listing->shown = listing->listed < shapes ? listing->listed : shapes;
}

// The name record `name` (NAME_RECORD_LENGTH bytes) as icopik's listing
// shows it: the code page 437 glyph of every byte.
const char* page_icon_name(const uint8_t* name) {
  icon_answer.clear();
  for (size_t i = 0; i < NAME_RECORD_LENGTH; ++i) icon_answer += cp437_glyph(name[i]);
  return icon_answer.c_str();
}

// The ART file of the shape record `record` (`length` bytes of it, fewer
// at the end of the file) into `art` (PageIconSizes' icon_art bytes): its
// size, or 0 when the record is no drawing.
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

// Why pmicons refuses the library staged in the memory file system as
// `names_path` (its shape file beside it), in pmicons' own line with the
// staged files named as the user knows them (`shown_names`,
// `shown_shapes`); "" when pmicons takes it.
const char* page_library_refusal(const char* names_path, const char* shown_names, const char* shown_shapes) {
  LibraryFiles library;
  std::string culprit;
  errno = 0;
  const LibraryFault fault = open_library(names_path, library, culprit);
  const int error = errno;
  close_library(library);
  icon_answer.clear();
  if (fault == LibraryFault::None) return icon_answer.c_str();
  icon_answer = "pmicons: " + library_fault_text(fault, culprit, error);
  const size_t at = icon_answer.find(culprit);
  if (at != std::string::npos)
    icon_answer.replace(at, culprit.size(), names_a_shape_file(culprit) ? shown_shapes : shown_names);
  return icon_answer.c_str();
}

}  // extern "C"
