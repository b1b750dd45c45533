/*
 * Decodes the header fields and turns stored rows into the bits a coder wants. The layout comes
 * from the width and the finish from the format, both once, and art_fetch_row then applies them to
 * each row. Rows come in file order, as each fetch moves the stream past the row and its filler.
 */
#include "converter/art_source.h"

#include "converter/writers/write_all.h"

bool art_header_is_valid(const ArtHeader& header) { return header.bytes[0] == 0 && header.bytes[1] == 0; }

uint16_t art_width(const ArtHeader& header) { return static_cast<uint16_t>(header.bytes[2] | (header.bytes[3] << 8)); }

uint16_t art_height(const ArtHeader& header) { return static_cast<uint16_t>(header.bytes[6] | (header.bytes[7] << 8)); }

void art_set_height(ArtHeader& header, uint16_t height) {
  header.bytes[6] = static_cast<uint8_t>(height & 0xFFu);
  header.bytes[7] = static_cast<uint8_t>(height >> 8);
}

// Width 65535 gives 65542 >> 3 = 8192; a sum held in 16 bits would wrap to 6 and give 0.
uint16_t art_row_length(uint16_t width) { return static_cast<uint16_t>((uint32_t{width} + 7u) >> 3); }

ArtRowLayout art_row_layout(uint16_t width, int even_padded_rows) {
  ArtRowLayout layout;
  layout.width = width;
  layout.row_length = art_row_length(width);
  layout.pad_byte = even_padded_rows != 0 && (layout.row_length & 1u) != 0;
  unsigned unused_bits = 8u * layout.row_length - width;  // 0 to 7
  // Width 13 takes 2 bytes with 3 unused bits, so the mask is 0xF8.
  layout.edge_mask = static_cast<uint8_t>(0xFFu << unused_bits);
  return layout;
}

ArtRowFinish art_finish_for(int invert_input, int reverse_video, int black_bit) {
  ArtRowFinish finish;
  finish.invert_input = invert_input != 0;  // after it, 1 is black
  finish.mask_edge = true;
  // With 1 as black, a second inversion is due when just one of reverse video and a black bit of 0
  // holds; together they cancel.
  finish.invert_after = (reverse_video != 0) == (black_bit != 0);
  return finish;
}

void art_finish_stored_edge(uint8_t* row, const ArtRowLayout& layout, uint8_t flip, uint8_t beyond) {
  if (layout.row_length == 0) return;
  uint8_t& last = row[layout.row_length - 1];
  // The mask applies to the coded form; the XOR below undoes the flip, so the coder's own flip
  // brings these bits back.
  const uint8_t coded = static_cast<uint8_t>(((last ^ flip) & layout.edge_mask) | (beyond & ~layout.edge_mask));
  last = static_cast<uint8_t>(coded ^ flip);
}

bool art_fetch_row(FILE* in, uint8_t* row, const ArtRowLayout& layout, const ArtRowFinish& finish) {
  size_t length = layout.row_length;
  if (length == 0) return true;
  if (fread(row, 1, length, in) != length) {
    note_read_failure(ferror(in) != 0);  // a short file is not a system error
    return false;
  }
  if (layout.pad_byte) (void)getc(in);  // the filler may be missing after the last row
  const uint8_t first = finish.invert_input ? 0xFF : 0x00;
  // Two inversions cancel, so the bytes before the last need one XOR or none.
  const uint8_t both = static_cast<uint8_t>(first ^ (finish.invert_after ? 0xFF : 0x00));
  if (both != 0)
    for (size_t i = 0; i + 1 < length; ++i) row[i] = static_cast<uint8_t>(row[i] ^ both);
  uint8_t last = static_cast<uint8_t>(row[length - 1] ^ first);
  // Masking falls between the inversions, so with invert_after the bits beyond the width end as 1.
  if (finish.mask_edge) last = static_cast<uint8_t>(last & layout.edge_mask);
  if (finish.invert_after) last = static_cast<uint8_t>(last ^ 0xFF);
  row[length - 1] = last;
  return true;
}
