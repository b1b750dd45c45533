// GEM bit image (IMG) output: a big-endian header and one uncompressed
// bit-string item per scanline.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int img_header(const PictureShape& picture, FILE* out);
int img_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int img_trailer(const PictureShape& picture, FILE* out);

// The size of a pixel in micrometres at `density` pixels per inch, rounded.
uint16_t img_pixel_microns(uint16_t density);
