// GEM bit image (IMG) output: a big-endian header and one uncompressed
// bit-string item per scanline.
#pragma once

#include <cstdint>
#include <cstdio>

int img_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int img_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
              int reverse_video, int invert_input, FILE* in, FILE* out);
int img_trailer(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);

// The size of a pixel in micrometres at `density` pixels per inch, rounded.
uint16_t img_pixel_microns(uint16_t density);
