// The page's records by name: the fields of each in order, and its size,
// which the page checks against the fields it reads before it reads one.
#include <cstring>

#include "web/page_records.h"

namespace {

struct RecordLayout {
  const char* name;
  const char* fields;  // in order, separated by blanks
  size_t size;
};

const RecordLayout LAYOUTS[] = {
    {"art_facts", "is_art width height rows stride", sizeof(PageArtFacts)},
    {"preview_facts", "width height stride picture_width picture_height", sizeof(PagePreviewFacts)},
    {"icon_sizes", "name_record shape_record icon_art", sizeof(PageIconSizes)},
    {"icon_listing", "listed shown", sizeof(PageIconListing)},
    {"member_choice", "wanted refused skipped reserved", sizeof(PageMemberChoice)},
    {"wanted_member", "index limit", sizeof(PageWantedMember)},
};

const RecordLayout* layout_of(const char* name) {
  for (const RecordLayout& layout : LAYOUTS)
    if (std::strcmp(layout.name, name) == 0) return &layout;
  return nullptr;
}

}  // namespace

extern "C" {

// The fields of the record `name`, or "" for no such record.
const char* page_record_fields(const char* name) {
  const RecordLayout* layout = layout_of(name);
  return layout != nullptr ? layout->fields : "";
}

// Its size in bytes, or 0.
uint32_t page_record_size(const char* name) {
  const RecordLayout* layout = layout_of(name);
  return layout != nullptr ? static_cast<uint32_t>(layout->size) : 0;
}

}  // extern "C"
