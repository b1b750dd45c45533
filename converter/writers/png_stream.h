// PNG's file structure, for every PNG the programs write: the signature
// and IHDR, chunks with their CRC, the image lines deflated by zlib as they
// come into IDAT chunks of at most 64 KB, and IEND.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr uint8_t PNG_COLOUR_GREY = 0;
constexpr uint8_t PNG_FILTER_NONE = 0;  // the byte before each line's samples

// Writes one chunk: its length, type, data and the CRC of type and data.
// Every function here returns false with a failed write noted in the
// stage's failure record (write_all.h); a zlib failure notes nothing.
bool png_write_chunk(const char type[4], const uint8_t* data, size_t length, FILE* out);

// The signature and IHDR of a grey picture, not interlaced.
bool png_write_start(uint32_t width, uint32_t height, uint8_t bit_depth, FILE* out);

// The IEND chunk that ends the file.
bool png_write_end(FILE* out);

// The deflate stream of one picture's lines and the IDAT chunk it fills.
struct PngLines {
  z_stream zlib;
  uint8_t* chunk;
  FILE* out;
};

// Starts the stream; the chunk comes from allocate_row_buffer. False (and
// nothing to release) when the chunk or zlib's state cannot be had, a lack
// of memory noted as the stage's failure.
bool png_lines_begin(PngLines& lines, FILE* out);

// Deflates one line (its filter byte, then its samples), writing every IDAT
// chunk that fills.
bool png_lines_add(PngLines& lines, const uint8_t* line, size_t length);

// Ends the stream and writes the last, short IDAT chunk.
bool png_lines_finish(PngLines& lines);

// Releases what png_lines_begin took.
void png_lines_release(PngLines& lines);
