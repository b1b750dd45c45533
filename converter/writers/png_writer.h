// PNG output: one 1-bit greyscale image (0 black, 1 white), its density in
// a pHYs chunk, the rows deflated by zlib as they come, in IDAT chunks of at
// most 64 KB.
#pragma once

#include <cstdint>
#include <cstdio>

int png_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int png_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
              int reverse_video, int invert_input, FILE* in, FILE* out);
int png_trailer(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);

// Pixels per metre for a density in pixels per inch, rounded: 72 gives 2835.
uint32_t png_pixels_per_metre(uint16_t density);
