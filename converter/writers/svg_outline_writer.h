// SVG output of exact outlines: the boundaries of the black pixels as
// filled paths (holes by the even-odd rule), every edge on the pixel grid,
// so that any renderer shows the picture's own pixels at any size.
//
// The outlines are traced row by row: only the boundaries still open at
// the row being read are kept, each as its chain of corners. A group of
// outlines, one <path>, is a band of rows that no open outline crosses;
// when the corners kept or the band's path data grow past a bound
// (SVG_OUTLINE_CORNER_BOUND, SVG_OUTLINE_GROUP_BYTES), the band is closed
// along the line between two rows, each outline crossing it cut there
// into its part above (in this band) and below (in the next).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

int svg_outline_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int svg_outline_image(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int even_padded_rows,
                      int reverse_video, int invert_input, FILE* in, FILE* out);
int svg_outline_trailer(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);

// Corners kept open before a band is cut, and the path data after which it
// is: a <path> of a band stays well below the 10,000,000 bytes libxml2
// takes in one attribute.
constexpr size_t SVG_OUTLINE_CORNER_BOUND = size_t{1} << 18;
constexpr size_t SVG_OUTLINE_GROUP_BYTES = size_t{2} << 20;
