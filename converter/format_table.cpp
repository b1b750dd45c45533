#include "converter/format_table.h"

#include "converter/writers/gif_writer.h"
#include "converter/writers/img_writer.h"
#include "converter/writers/manuscript_writer.h"
#include "converter/writers/pcx_writer.h"
#include "converter/writers/png_writer.h"
#include "converter/writers/svg_curves_writer.h"
#include "converter/writers/svg_outline_writer.h"
#include "converter/writers/tiff_writer.h"
#include "converter/writers/wpg_writer.h"

namespace {

// One Manuscript writer serves both formats through its `rle` flag.
int bit_header(uint16_t w, uint16_t h, uint16_t x, uint16_t y, FILE* out) {
  return manuscript_header(w, h, x, y, 0, out);
}
int rle_header(uint16_t w, uint16_t h, uint16_t x, uint16_t y, FILE* out) {
  return manuscript_header(w, h, x, y, 1, out);
}
int bit_trailer(uint16_t w, uint16_t h, uint16_t x, uint16_t y, FILE* out) {
  return manuscript_trailer(w, h, x, y, 0, out);
}
int rle_trailer(uint16_t w, uint16_t h, uint16_t x, uint16_t y, FILE* out) {
  return manuscript_trailer(w, h, x, y, 1, out);
}
int bit_image(uint16_t w, uint16_t h, uint16_t x, uint16_t y, int even, int reverse, int invert, FILE* in, FILE* out) {
  return manuscript_image(w, h, x, y, even, reverse, invert, 0, in, out);
}
int rle_image(uint16_t w, uint16_t h, uint16_t x, uint16_t y, int even, int reverse, int invert, FILE* in, FILE* out) {
  return manuscript_image(w, h, x, y, even, reverse, invert, 1, in, out);
}

const FormatWriter TIFF = {tiff_header, tiff_image, tiff_trailer, "TIFF"};
const FormatWriter WPG = {wpg_header, wpg_image, wpg_trailer, "WPG"};
const FormatWriter BIT = {bit_header, bit_image, bit_trailer, "BIT/RLE"};
const FormatWriter RLE = {rle_header, rle_image, rle_trailer, "BIT/RLE"};
const FormatWriter IMG = {img_header, img_image, img_trailer, "GEM IMG"};
const FormatWriter GIF = {gif_header, gif_image, gif_trailer, "GIF"};
const FormatWriter PCX = {pcx_header, pcx_image, pcx_trailer, "PCX"};
const FormatWriter PNG = {png_header, png_image, png_trailer, "PNG"};
const FormatWriter SVG = {svg_outline_header, svg_outline_image, svg_outline_trailer, "SVG"};
const FormatWriter SVG_CURVES = {svg_outline_header, svg_curves_image, svg_outline_trailer, "SVG"};

}  // namespace

const FormatWriter& format_writer(OutputFormat format) {
  switch (format) {
    case FORMAT_TIFF: return TIFF;
    case FORMAT_BIT: return BIT;
    case FORMAT_RLE: return RLE;
    case FORMAT_IMG: return IMG;
    case FORMAT_GIF: return GIF;
    case FORMAT_PCX: return PCX;
    case FORMAT_PNG: return PNG;
    case FORMAT_SVG: return SVG;
    case FORMAT_SVG_CURVES: return SVG_CURVES;
    default: return WPG;
  }
}
