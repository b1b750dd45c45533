// GIF87a output: one two-colour image (index 0 black, 1 white), its pixels
// LZW coded and packed into 255-byte data sub-blocks.
#pragma once

#include <cstdint>
#include <cstdio>

int gif_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int gif_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
              int reverse_video, int invert_input, FILE* in, FILE* out);
int gif_trailer(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
