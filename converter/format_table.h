// Every output format in one table: its code, the letter /f takes, the
// extension of its files, its writer and the names it is shown by, in the
// order pubcvt's help lists them. Every program reads it, the page's build
// too: nothing here needs a host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

enum OutputFormat : int {
  FORMAT_NONE = 0,  // no /f switch given
  FORMAT_TIFF = 1,
  FORMAT_WPG = 2,
  FORMAT_BIT = 3,
  FORMAT_RLE = 4,
  FORMAT_IMG = 5,
  FORMAT_GIF = 6,
  FORMAT_PCX = 7,
  FORMAT_PNG = 8,
  FORMAT_SVG = 9,          // exact outlines
  FORMAT_SVG_CURVES = 10,  // traced outlines
};

// The header and the trailer operation take the same arguments.
using WriterHeaderOrTrailer = int (*)(const PictureShape& picture, FILE* out);
using WriterImage = int (*)(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);

// A format's three operations, each returning 1, or 0 with the failure
// noted in the stage's record (converter/writers/write_all.h).
struct FormatWriter {
  WriterHeaderOrTrailer header;
  WriterImage image;
  WriterHeaderOrTrailer trailer;
};

struct FormatEntry {
  OutputFormat format;
  char letter;            // after /f, upper case
  const char* extension;  // of its files, lower case: as written and as compared
  FormatWriter writer;
  const char* writer_name;  // in the stage messages: "Can't write <name> image: "
  const char* title;        // short, for folders, zips and buttons: "IMG"
  const char* menu_name;    // in the page's menu of formats: "IMG (GEM)"
};

// The whole table, walked with a range for.
struct FormatList {
  const FormatEntry* first;
  size_t count;
  const FormatEntry* begin() const { return first; }
  const FormatEntry* end() const { return first + count; }
};

FormatList output_formats();

// The entry of a format; FORMAT_NONE (nothing asked for) is WPG's, the
// converter's default.
const FormatEntry& format_entry(OutputFormat format);

// The entry whose /f letter is `letter` (either case); null for none.
const FormatEntry* format_by_letter(char letter);

// The first entry whose extension is `extension`, exactly (lower case);
// null for none. ".svg" is the exact outlines'.
const FormatEntry* format_by_extension(const char* extension);
