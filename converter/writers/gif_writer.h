// GIF87a output: one two-colour image (index 0 black, 1 white), its pixels
// LZW coded and packed into 255-byte data sub-blocks.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int gif_header(const PictureShape& picture, FILE* out);
int gif_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int gif_trailer(const PictureShape& picture, FILE* out);
