// TIFF output: little-endian, one uncompressed bilevel strip, the directory
// written up front so the file goes out in one pass.
#pragma once

#include <cstdint>
#include <cstdio>

int tiff_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int tiff_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
               int reverse_video, int invert_input, FILE* in, FILE* out);
int tiff_trailer(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
