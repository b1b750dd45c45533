// The records pubcvt's page build fills for the page: each a row of 32-bit
// fields with no padding, pinned here, and named once in page_records.cpp,
// from which the page reads them by name (never by position).
#pragma once

#include <cstddef>
#include <cstdint>

// What a file's first bytes and size say about it as an ART picture.
struct PageArtFacts {
  uint32_t is_art;  // 1 when the header is an ART header
  uint32_t width;
  uint32_t height;
  uint32_t rows;    // the whole rows the file holds after its header
  uint32_t stride;  // the bytes each row takes in the file
};

// A preview begun: its size, and the picture's.
struct PagePreviewFacts {
  uint32_t width;
  uint32_t height;
  uint32_t stride;  // the bytes each row takes in the file
  uint32_t picture_width;
  uint32_t picture_height;
};

// The sizes of a library's records and of an icon's ART file.
struct PageIconSizes {
  uint32_t name_record;
  uint32_t shape_record;
  uint32_t icon_art;
};

// A library's listing: the icons icopik lists (its whole name records), and
// those of them with a shape record, whole or cut short, beside them.
struct PageIconListing {
  uint32_t listed;
  uint32_t shown;
};

// What the choice of an archive's members came to.
struct PageMemberChoice {
  uint32_t wanted;    // members to unpack
  uint32_t refused;   // members refused, each with its reason
  uint32_t skipped;   // other files, counted
  uint32_t reserved;  // the bytes set aside for the wanted ones
};

// One member to unpack.
struct PageWantedMember {
  uint32_t index;  // in the listing's order
  uint32_t limit;  // the most bytes it may have
};

template <typename Record>
constexpr bool is_row_of_fields(size_t fields) {
  return sizeof(Record) == fields * sizeof(uint32_t) && alignof(Record) == alignof(uint32_t);
}

static_assert(is_row_of_fields<PageArtFacts>(5) && offsetof(PageArtFacts, stride) == 16, "PageArtFacts");
static_assert(is_row_of_fields<PagePreviewFacts>(5) && offsetof(PagePreviewFacts, picture_height) == 16,
              "PagePreviewFacts");
static_assert(is_row_of_fields<PageIconSizes>(3) && offsetof(PageIconSizes, icon_art) == 8, "PageIconSizes");
static_assert(is_row_of_fields<PageIconListing>(2) && offsetof(PageIconListing, shown) == 4, "PageIconListing");
static_assert(is_row_of_fields<PageMemberChoice>(4) && offsetof(PageMemberChoice, reserved) == 12, "PageMemberChoice");
static_assert(is_row_of_fields<PageWantedMember>(2) && offsetof(PageWantedMember, limit) == 4, "PageWantedMember");
