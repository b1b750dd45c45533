// PNG output: one 1-bit greyscale image (0 black, 1 white), its density in
// a pHYs chunk, the rows deflated by zlib as they come, in IDAT chunks of at
// most 64 KB.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int png_header(const PictureShape& picture, FILE* out);
int png_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int png_trailer(const PictureShape& picture, FILE* out);

// Pixels per metre for a density in pixels per inch, rounded: 72 gives 2835.
uint32_t png_pixels_per_metre(uint16_t density);
