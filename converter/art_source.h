// PFS: First Publisher ART input: the 8-byte header and the row fetch.
//
// An ART file is the header (bytes 0 and 1 zero, width at 2, an unused word
// at 4, height at 6, all little-endian) followed by height rows of
// (width + 7) / 8 bytes, each padded to an even length. A stored 0 bit is
// black; the most significant bit is the leftmost pixel.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

constexpr size_t ART_HEADER_SIZE = 8;

// What an ART file is, for every writer's image operation: rows padded to
// an even length, and 0 stored for black.
constexpr int ART_EVEN_PADDED_ROWS = 1;
constexpr int ART_INVERT_INPUT = 1;

// The rows of an ART file as a writer's image operation takes them.
inline ImageRows art_image_rows(bool reverse_video) {
  return {ART_EVEN_PADDED_ROWS, ART_INVERT_INPUT, reverse_video ? 1 : 0};
}

struct ArtHeader {
  uint8_t bytes[ART_HEADER_SIZE];
};

bool art_header_is_valid(const ArtHeader& header);
uint16_t art_width(const ArtHeader& header);
uint16_t art_height(const ArtHeader& header);
// Makes the header say `height` rows (a picture cut to the rows it has).
void art_set_height(ArtHeader& header, uint16_t height);

// Bytes in a row of `width` pixels, at most 8192. Computed without the
// 16-bit wrap, so widths 65529 to 65535 still have their 8192 bytes.
uint16_t art_row_length(uint16_t width);

// What the row fetch works out once, before the first row.
struct ArtRowLayout {
  uint16_t width;
  uint16_t row_length;
  bool pad_byte;      // an odd row is followed by a filler byte in the file
  uint8_t edge_mask;  // keeps the last byte's pixels within the width
};

ArtRowLayout art_row_layout(uint16_t width, int even_padded_rows);

// How a fetched row is finished after the read.
struct ArtRowFinish {
  bool invert_input;  // invert every byte read (then 1 is black)
  bool mask_edge;     // clear the bits beyond the width (AND with the mask)
  bool invert_after;  // invert the finished row once more
};

// The bytes as the file holds them, for a coder that folds the inversions
// into its own output (it codes each byte XORed with a flip) and finishes
// the last byte with art_finish_stored_edge.
constexpr ArtRowFinish ART_AS_STORED{false, false, false};

// The last byte of a row fetched as stored, for a coder that codes each byte
// XORed with `flip`: its bits beyond the width become, once coded, those of
// `beyond`.
void art_finish_stored_edge(uint8_t* row, const ArtRowLayout& layout, uint8_t flip, uint8_t beyond);

// The finish for a format whose bit for a black pixel is `black_bit` (1 or
// 0): the fetched row holds the format's own bits, reversed for reverse
// video, and the bits beyond the width are cleared.
ArtRowFinish art_finish_for(int invert_input, int reverse_video, int black_bit);

// Reads one row into `row` (row_length bytes), skips its filler byte and
// finishes it as asked. Returns true for a whole row; a short row is noted
// as the stage's failure (write_all.h), with the read error's code or none
// at end of file.
bool art_fetch_row(FILE* in, uint8_t* row, const ArtRowLayout& layout, const ArtRowFinish& finish);
