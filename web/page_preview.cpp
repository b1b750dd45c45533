// A picture's preview for the page, made as the desktop's thumbnailer makes
// one: each dot the average grey of the block of pixels it stands for, the
// rows taken one at a time, so that a picture of any size costs the worker
// a row and a row of sums, never the picture as pixels. The page reads the
// file in pieces of whole rows and hands each piece over in turn. Built
// into the page's pubcvt only, called through the runtime's ccall.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "converter/art_source.h"
#include "converter/conversion_job.h"
#include "thumbnailer/block_average.h"
#include "web/page_records.h"

namespace {

// The preview being made (one at a time in a worker).
struct Preview {
  ArtRowLayout layout{};
  uint32_t height = 0;
  uint32_t rows = 0;  // the picture's rows taken so far
  uint32_t line = 0;  // the preview's rows done so far
  BlockAverage average;
  std::vector<uint8_t> row;
};

Preview preview;
char piece_buffer[STREAM_BUFFER_SIZE];

void take_row(const uint8_t* row, uint8_t* grey) {
  if (block_average_row(preview.average, row, grey + size_t{preview.line} * preview.average.thumbnail.width))
    ++preview.line;
}

}  // namespace

extern "C" {

// Starts the preview of the ART picture whose first 8 bytes are `header`,
// to fit `box` by `box` (a picture that fits keeps its size), with its
// sizes in `facts`. Returns 0 for a header of no picture with pixels, else 1.
uint32_t page_preview_begin(const uint8_t* header, uint32_t box, PagePreviewFacts* facts) {
  *facts = PagePreviewFacts{};
  ArtHeader art;
  std::memcpy(art.bytes, header, ART_HEADER_SIZE);
  if (!art_header_is_valid(art) || art_width(art) == 0 || art_height(art) == 0) return 0;
  preview = Preview{};
  preview.layout = art_row_layout(art_width(art), ART_EVEN_PADDED_ROWS);
  preview.height = art_height(art);
  block_average_begin(preview.average, art_width(art), preview.height,
                      thumbnail_size(art_width(art), preview.height, box));
  preview.row.assign(uint32_t{preview.layout.row_length} + 1u, 0);
  facts->width = preview.average.thumbnail.width;
  facts->height = preview.average.thumbnail.height;
  facts->stride = uint32_t{preview.layout.row_length} + (preview.layout.pad_byte ? 1u : 0u);
  facts->picture_width = art_width(art);
  facts->picture_height = preview.height;
  return 1;
}

// Takes the next `length` bytes of the picture's rows (whole rows, but for
// the file's last piece, whose cut row is left out), fetched as every writer fetches them, into the
// preview's dots `grey` (width * height bytes, 0 black, 255 white).
void page_preview_rows(uint8_t* bytes, uint32_t length, uint8_t* grey) {
  if (length == 0) return;
  FILE* in = fmemopen(bytes, length, "rb");
  if (in == nullptr) return;
  setvbuf(in, piece_buffer, _IOFBF, STREAM_BUFFER_SIZE);
  // A row cut by the end of the file is no row: it is shown white.
  while (preview.rows < preview.height && length - static_cast<uint32_t>(ftell(in)) >= preview.layout.row_length &&
         art_fetch_row(in, preview.row.data(), preview.layout, art_finish_for(ART_INVERT_INPUT, 0, 1))) {
    ++preview.rows;
    take_row(preview.row.data(), grey);
  }
  fclose(in);
}

// Ends the preview: the rows the file does not hold are shown white, and
// every dot is reversed when `reverse` is 1. Returns the picture's rows the
// file held.
uint32_t page_preview_end(uint32_t reverse, uint8_t* grey) {
  std::fill(preview.row.begin(), preview.row.end(), uint8_t{0});
  for (uint32_t y = preview.rows; y < preview.height; ++y) take_row(preview.row.data(), grey);
  const size_t dots = size_t{preview.average.thumbnail.width} * preview.average.thumbnail.height;
  if (reverse == 1)
    std::transform(grey, grey + dots, grey, [](uint8_t dot) { return static_cast<uint8_t>(255 - dot); });
  return preview.rows;
}

}  // extern "C"
