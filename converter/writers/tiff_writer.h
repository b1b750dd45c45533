// TIFF output: little-endian, one uncompressed bilevel strip, the directory
// written up front so the file goes out in one pass.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int tiff_header(const PictureShape& picture, FILE* out);
int tiff_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int tiff_trailer(const PictureShape& picture, FILE* out);
