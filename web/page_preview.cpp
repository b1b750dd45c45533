// A picture's preview for the page, made as the desktop's thumbnailer makes
// one: each dot the average grey of the block of pixels it stands for, the
// rows read from the file one at a time, so that a picture of any size
// costs the worker a row and a row of sums, never the picture as pixels.
// Built into the page's pubcvt only, called through the runtime's ccall.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "converter/art_source.h"
#include "converter/conversion_job.h"
#include "thumbnailer/block_average.h"

extern "C" {

// The preview of the ART picture at `path` that fits `box` by `box` (a
// picture that fits keeps its size), reversed when `reverse` is 1, in
// `grey` (box * box bytes, 0 black, 255 white, row after row). `facts`
// gets [0] the preview's width, [1] its height, [2] the picture's rows the
// file holds (those past its end are shown white), [3] the picture's
// width, [4] its height. Returns 0 for a file that
// is no picture with pixels, else 1.
uint32_t page_preview(const char* path, uint32_t box, uint32_t reverse, uint8_t* grey, uint32_t* facts) {
  std::memset(facts, 0, 5 * sizeof *facts);
  FILE* in = fopen(path, "rb");
  if (in == nullptr) return 0;
  static char buffer[STREAM_BUFFER_SIZE];
  setvbuf(in, buffer, _IOFBF, STREAM_BUFFER_SIZE);
  ArtHeader header;
  if (fread(header.bytes, 1, ART_HEADER_SIZE, in) != ART_HEADER_SIZE || !art_header_is_valid(header) || art_width(header) == 0 ||
      art_height(header) == 0) {
    fclose(in);
    return 0;
  }
  const uint32_t width = art_width(header), height = art_height(header);
  const ThumbnailSize size = thumbnail_size(width, height, box);
  BlockAverage average;
  block_average_begin(average, width, height, size);
  const ArtRowLayout layout = art_row_layout(art_width(header), ART_EVEN_PADDED_ROWS);
  std::vector<uint8_t> row(uint32_t{layout.row_length} + 1u);
  uint32_t rows = 0, line = 0;
  bool whole = true;
  for (uint32_t y = 0; y < height; ++y) {
    if (whole && art_fetch_row(in, row.data(), layout, art_finish_for(ART_INVERT_INPUT, 0, 1)))
      ++rows;
    else {
      whole = false;
      std::fill(row.begin(), row.end(), uint8_t{0});  // no black where the file has no row
    }
    if (block_average_row(average, row.data(), grey + size_t{line} * size.width)) ++line;
  }
  fclose(in);
  if (reverse == 1) {
    for (size_t i = 0; i < size_t{size.width} * size.height; ++i) grey[i] = static_cast<uint8_t>(255 - grey[i]);
  }
  facts[0] = size.width;
  facts[1] = size.height;
  facts[2] = rows;
  facts[3] = width;
  facts[4] = height;
  return 1;
}

}  // extern "C"
