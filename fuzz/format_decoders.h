// Small decoders of every output format, written from the format
// descriptions, so the fuzz targets can tell a wrong byte from a right one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A decoded bilevel picture: rows of (width + 7) / 8 bytes, 1 is black,
// and the pixels beyond the width cleared.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
  std::string error;  // empty when the file decoded cleanly
};

using FileBytes = std::vector<uint8_t>;

DecodedPicture decode_wpg(const FileBytes& file);
DecodedPicture decode_tiff(const FileBytes& file);
DecodedPicture decode_manuscript(const FileBytes& file, int width);  // BIT and RLE hold no pixel width
DecodedPicture decode_img(const FileBytes& file);
DecodedPicture decode_gif(const FileBytes& file);
DecodedPicture decode_pcx(const FileBytes& file);
DecodedPicture decode_png(const FileBytes& file);

// The WPG and PCX row codes on their own: the row bytes back from the packets.
bool wpg_decode_row(const FileBytes& packets, size_t row_length, FileBytes& row);
bool pcx_decode_row(const FileBytes& packets, size_t row_length, FileBytes& row);

// The pixel values of a GIF LZW code stream.
bool lzw_decode_stream(const FileBytes& stream, int min_code_size, std::vector<int>& pixels);
