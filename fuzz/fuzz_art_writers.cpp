// ART bytes through the header check and every writer, normal and reversed;
// each finished file is decoded again and must show the picture exactly, and
// a picture whose rows are not all there must fail the image stage.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/format_table.h"
#include "tests/support/format_decoders.h"

namespace {

// The rows as every writer must show them: 1 black, pixels beyond the width
// cleared; `complete` tells whether the file holds them all.
Bytes expected_rows(const uint8_t* data, size_t size, uint16_t width, uint16_t height, bool& complete) {
  const ArtRowLayout layout = art_row_layout(width, 1);
  const size_t stride = layout.row_length + (layout.pad_byte ? 1u : 0u);
  complete = height == 0 || size >= stride * (height - 1u) + layout.row_length;
  Bytes rows;
  if (!complete) return rows;
  for (size_t y = 0; y < height; ++y)
    for (size_t i = 0; i < layout.row_length; ++i) {
      uint8_t b = static_cast<uint8_t>(~data[y * stride + i]);
      if (i + 1 == layout.row_length) b = static_cast<uint8_t>(b & layout.edge_mask);
      rows.push_back(b);
    }
  return rows;
}

Bytes reversed(Bytes rows, uint16_t width) {
  const ArtRowLayout layout = art_row_layout(width, 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = static_cast<uint8_t>(~rows[i]);
    if ((i + 1) % layout.row_length == 0) rows[i] = static_cast<uint8_t>(rows[i] & layout.edge_mask);
  }
  return rows;
}

void reset(FILE* f) {
  fflush(f);
  if (ftruncate(fileno(f), 0) != 0) abort();
  rewind(f);
  clearerr(f);
}

Bytes contents(FILE* f) {
  fflush(f);
  rewind(f);
  Bytes bytes;
  int c;
  while ((c = getc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}

DecodedPicture decode(OutputFormat format, const Bytes& file, int width) {
  switch (format) {
    case FORMAT_TIFF: return decode_tiff(file);
    case FORMAT_WPG: return decode_wpg(file);
    case FORMAT_BIT:
    case FORMAT_RLE: return decode_manuscript(file, width);
    case FORMAT_IMG: return decode_img(file);
    case FORMAT_GIF: return decode_gif(file);
    case FORMAT_PCX: return decode_pcx(file);
    case FORMAT_SVG: return decode_svg_outlines(file);
    default: return decode_png(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 picks the densities; the rest is the ART file.
  if (size < 1 + ART_HEADER_SIZE) return 0;
  const uint16_t x_density = static_cast<uint16_t>(1 + data[0] * 257u % 65535u);  // never 0, as the driver ensures
  const uint16_t y_density = static_cast<uint16_t>(1 + (data[0] ^ 0x5A) * 3u);
  ArtHeader header;
  memcpy(header.bytes, data + 1, ART_HEADER_SIZE);
  if (!art_header_is_valid(header) || art_width(header) == 0 || art_height(header) == 0)
    return 0;  // refused by the driver
  const uint16_t width = art_width(header), height = art_height(header);
  const uint8_t* body = data + 1 + ART_HEADER_SIZE;
  const size_t body_size = size - 1 - ART_HEADER_SIZE;
  bool complete = false;
  const Bytes rows = expected_rows(body, body_size, width, height, complete);

  static FILE* in = tmpfile();
  static FILE* out = tmpfile();
  for (const FormatEntry& entry : output_formats())
    for (int reverse = 0; reverse <= 1; ++reverse) {
      const OutputFormat format = entry.format;
      if (format == FORMAT_SVG_CURVES) continue;  // traced: no decoder gives its pixels back
      const FormatWriter& writer = entry.writer;
      reset(in);
      reset(out);
      if (body_size > 0) fwrite(body, 1, body_size, in);
      rewind(in);
      const PictureShape shape(PictureSize(width, height), PictureDensity(x_density, y_density));
      if (!writer.header(shape, out)) abort();
      const int image = writer.image(shape, art_image_rows(reverse != 0), in, out);
      if (!complete) {
        if (image) abort();  // a missing row must never be reported as success
        continue;
      }
      if (!image || !writer.trailer(shape, out)) abort();
      const DecodedPicture picture = decode(format, contents(out), width);
      if (!picture.error.empty()) {
        fprintf(stderr, "format %d: %s\n", static_cast<int>(format), picture.error.c_str());
        abort();
      }
      if (picture.width != width || picture.height != height) abort();
      if (picture.rows != (reverse ? reversed(rows, width) : rows)) {
        fprintf(stderr, "format %d reverse %d: pixels differ\n", static_cast<int>(format), reverse);
        abort();
      }
    }
  return 0;
}
