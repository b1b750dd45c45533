// SVG output of exact outlines: the boundaries of the black pixels as
// filled paths (holes by the even-odd rule), every edge on the pixel grid,
// so that any renderer shows the picture's own pixels at any size.
//
// The outlines are traced row by row: only the boundaries still open at
// the row being read are kept, each as its chain of corners. A group of
// outlines, one <path>, is a band of rows that no open outline crosses,
// unless the band grows too long: then it is closed along the line between
// two rows, each outline crossing it cut there into its part above (in this
// band) and below (in the next). A band is too long when its corners kept
// or its path data pass SVG_OUTLINE_CORNER_BOUND or
// SVG_OUTLINE_GROUP_BYTES; and once the document holds
// SVG_OUTLINE_SHORT_AFTER bytes, when its path data may pass
// SVG_OUTLINE_SHORT_GROUP_BYTES with the next row (counted at
// SVG_OUTLINE_CORNER_BYTES a corner). libxml2 (xmllint, librsvg) refuses a
// document that runs on past 10,000,000 bytes in attributes of more than
// about 64 KB each; a row of so many colour changes that its own outlines
// take more is written as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int svg_outline_header(const PictureShape& picture, FILE* out);
int svg_outline_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
int svg_outline_trailer(const PictureShape& picture, FILE* out);

constexpr size_t SVG_OUTLINE_CORNER_BOUND = size_t{1} << 18;
constexpr size_t SVG_OUTLINE_GROUP_BYTES = size_t{2} << 20;
constexpr size_t SVG_OUTLINE_SHORT_AFTER = size_t{8} << 20;
constexpr size_t SVG_OUTLINE_SHORT_GROUP_BYTES = 60000;
constexpr size_t SVG_OUTLINE_CORNER_BYTES = 6;
