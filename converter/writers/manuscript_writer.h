// Lotus Manuscript BIT and RLE output: a 9-byte header, then the rows as
// plain bits (BIT) or as runs of up to 128 equal pixels (RLE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int manuscript_header(const PictureShape& picture, int rle, FILE* out);
int manuscript_image(const PictureShape& picture, const ImageRows& image, int rle, FILE* in, FILE* out);
int manuscript_trailer(const PictureShape& picture, int rle, FILE* out);

// Codes one row as run bytes into `runs` (room for 8 * length + 8 bytes)
// and returns how many: bits 0 to 6 the length, 0 meaning 128, and bit 7 the
// colour, set for the row's 1 bits, the other way round when `flip_colour`
// (reverse video, or a row whose 1 bits are white).
size_t manuscript_row_runs(const uint8_t* row, size_t length, int flip_colour, uint8_t* runs);
