// Small decoders of every output format and of GIF's LZW code stream,
// written from the format descriptions, so the tests, the fuzz targets and
// the tools can tell a wrong byte from a right one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

// A decoded bilevel picture: rows of (width + 7) / 8 bytes, 1 is black,
// and the pixels beyond the width cleared.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
  std::string error;  // empty when the file decoded cleanly
};

DecodedPicture decode_wpg(const Bytes& file);
DecodedPicture decode_tiff(const Bytes& file);
DecodedPicture decode_manuscript(const Bytes& file, int width);  // BIT and RLE hold no pixel width

// A Lotus Manuscript BIT or RLE file as it stands: its header's fields and
// its rows of row_length bytes (1 black), the stored pixels beyond the
// picture's width included, which decode_manuscript clears.
struct ManuscriptFile {
  char letter = 0;  // 'B' or 'R'
  int x_density = 0, y_density = 0, height = 0, row_length = 0;
  std::vector<uint8_t> rows;
  bool needless_split = false;  // an RLE run followed by one of its colour, though it held less than 128
  std::string error;            // empty when the file reads cleanly
  bool black(int x, int y) const { return (rows[static_cast<size_t>(y * row_length + x / 8)] >> (7 - x % 8)) & 1; }
};

ManuscriptFile read_manuscript(const Bytes& file);
DecodedPicture decode_img(const Bytes& file);
DecodedPicture decode_gif(const Bytes& file);
DecodedPicture decode_pcx(const Bytes& file);
DecodedPicture decode_png(const Bytes& file);
// The SVG of exact outlines: its viewBox in pixels, a background rectangle
// (black) or none (white), and paths of M, h, v and z on the pixel grid,
// each filled black or white by the even-odd rule (or, `nonzero`, by the
// nonzero rule, as a program that ignores the even-odd rule fills it).
DecodedPicture decode_svg_outlines(const Bytes& file, bool nonzero = false);

// The WPG and PCX row codes on their own: the row bytes back from the packets.
bool wpg_decode_row(const Bytes& packets, size_t row_length, Bytes& row);
bool pcx_decode_row(const Bytes& packets, size_t row_length, Bytes& row);

// Lotus Manuscript RLE's run bytes for one row the plain way, a pixel at a
// time (1 is black; `flip` reverses each run's colour), to check the coder by.
Bytes manuscript_runs_pixel_by_pixel(const Bytes& row, int flip);

// The pixel values of a GIF LZW code stream.
bool lzw_decode_stream(const Bytes& stream, int min_code_size, std::vector<int>& pixels);

// The GIF LZW decoder: it reads codes least significant bit first, raises
// its width when its own next free code reaches 2^width, and stops adding
// when the table is full.
struct LzwDecoded {
  std::vector<int> pixels;
  int clear_codes = 0;  // clear codes seen, the first included
  bool ended = false;   // the end code was read
  std::string error;    // empty when the stream is well formed
};

LzwDecoded lzw_decode(const Bytes& stream, int min_code_size);
