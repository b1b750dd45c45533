// What every SVG writer shares: the document around its paths.
//
// The document is one <svg> element whose viewBox is the picture in pixels
// (one unit a pixel) and whose width and height are the picture's size in
// inches at the densities, stretched to that box
// (preserveAspectRatio="none": at 150 by 75 pixels an inch each pixel is
// twice as tall as it is wide, as in print). Its <title> is the picture's
// name. With reverse video a black rectangle is the background and the
// paths are filled white; otherwise the paths are black on nothing.
//
// An SVG writer's operations call, in this order:
//   header:  svg_document_begin
//   image:   svg_background, then for each group of outlines
//            svg_path_begin, the path data written by the writer itself,
//            svg_path_end
//   trailer: svg_document_end
// Each returns 1, or 0 with the failed write noted (write_all.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The title of the documents written from now on: the picture's name
// as given (any bytes: what is no UTF-8, and control characters, are
// written as U+FFFD). Empty, the document has no <title>.
void svg_set_title(const std::string& name);

// The picture's name for the title from a file's name: what follows its
// last ":", "\" or "/", without its extension ("PICS/LOGO.ART" gives "LOGO").
std::string svg_title_from_file_name(const std::string& file_name);

int svg_document_begin(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
int svg_background(uint16_t width, uint16_t height, int reverse_video, FILE* out);
// Opens a <path> element with the even-odd rule and its fill, up to the
// path data: the caller then writes the data and calls svg_path_end.
int svg_path_begin(int reverse_video, FILE* out);
int svg_path_end(FILE* out);
int svg_document_end(FILE* out);

// `pixels` / `density` inches in decimal, rounded to a millionth of an
// inch, with no trailing zeros: 640 at 72 gives "8.888889", 150 at 300 "0.5".
std::string svg_inches(uint32_t pixels, uint16_t density);

// The text of `value` in decimal, as path data writes it: no leading zeros
// or "+", a "-" before a negative one. Returns the number of characters
// put into `text` (at most 11).
size_t svg_put_integer(char* text, int32_t value);

// The name XML-escaped for character data: "&", "<" and ">" as entities,
// what is no UTF-8 and control characters as U+FFFD.
std::string svg_escaped_text(const std::string& name);
