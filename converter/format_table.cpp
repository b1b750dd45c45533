#include "converter/format_table.h"

#include <cstring>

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
int bit_header(const PictureShape& picture, FILE* out) { return manuscript_header(picture, 0, out); }
int rle_header(const PictureShape& picture, FILE* out) { return manuscript_header(picture, 1, out); }
int bit_trailer(const PictureShape& picture, FILE* out) { return manuscript_trailer(picture, 0, out); }
int rle_trailer(const PictureShape& picture, FILE* out) { return manuscript_trailer(picture, 1, out); }
int bit_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  return manuscript_image(picture, image, 0, in, out);
}
int rle_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  return manuscript_image(picture, image, 1, in, out);
}

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Both SVGs have the exact outlines' header and trailer.
constexpr FormatWriter SVG_OUTLINES = {svg_outline_header, svg_outline_image, svg_outline_trailer};
constexpr FormatWriter SVG_CURVES = {svg_outline_header, svg_curves_image, svg_outline_trailer};

// In the order of pubcvt's help: WPG, the default, first.
constexpr FormatEntry FORMATS[] = {
    {FORMAT_WPG, 'W', "wpg", {wpg_header, wpg_image, wpg_trailer}, "WPG", "WPG", "WPG (WordPerfect 5)"},
    {FORMAT_TIFF, 'T', "tif", {tiff_header, tiff_image, tiff_trailer}, "TIFF", "TIFF", "TIFF"},
    {FORMAT_BIT, 'B', "bit", {bit_header, bit_image, bit_trailer}, "BIT/RLE", "BIT", "BIT (Lotus Manuscript)"},
    {FORMAT_RLE, 'R', "rle", {rle_header, rle_image, rle_trailer}, "BIT/RLE", "RLE", "RLE (Lotus Manuscript)"},
    {FORMAT_IMG, 'I', "img", {img_header, img_image, img_trailer}, "GEM IMG", "IMG", "IMG (GEM)"},
    {FORMAT_GIF, 'G', "gif", {gif_header, gif_image, gif_trailer}, "GIF", "GIF", "GIF"},
    {FORMAT_PCX, 'P', "pcx", {pcx_header, pcx_image, pcx_trailer}, "PCX", "PCX", "PCX (PC Paintbrush)"},
    {FORMAT_PNG, 'N', "png", {png_header, png_image, png_trailer}, "PNG", "PNG", "PNG"},
    {FORMAT_SVG, 'S', "svg", SVG_OUTLINES, "SVG", "SVG", "SVG (exact outlines)"},
    {FORMAT_SVG_CURVES, 'C', "svg", SVG_CURVES, "SVG", "SVG", "SVG (traced curves)"},
};

}  // namespace

FormatList output_formats() { return {FORMATS, sizeof FORMATS / sizeof FORMATS[0]}; }

const FormatEntry& format_entry(OutputFormat format) {
  for (const FormatEntry& entry : output_formats())
    if (entry.format == format) return entry;
  return FORMATS[0];
}

const FormatEntry* format_by_letter(char letter) {
  for (const FormatEntry& entry : output_formats())
    if (entry.letter == ascii_upper(letter)) return &entry;
  return nullptr;
}

const FormatEntry* format_by_extension(const char* extension) {
  for (const FormatEntry& entry : output_formats())
    if (strcmp(entry.extension, extension) == 0) return &entry;
  return nullptr;
}
