#include "converter/writers/png_writer.h"

#include <zlib.h>

#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t IHDR_LENGTH = 13;
constexpr size_t PHYS_LENGTH = 9;
constexpr uint8_t BIT_DEPTH = 1;
constexpr uint8_t COLOUR_GREY = 0;
constexpr uint8_t UNIT_METRE = 1;
constexpr uint8_t FILTER_NONE = 0;
constexpr size_t IDAT_LIMIT = 65536;  // the most image data one chunk holds
// Chosen by measurement (see the README): level 6, zlib's default, beats
// pnmtopng's files by only a few dozen bytes on clip art; level 7 is 3% smaller
// and still runs about ten times faster than pnmtopng.
constexpr int COMPRESSION_LEVEL = 7;

// One chunk: its length, type, data and the CRC of type and data.
bool write_chunk(const char type[4], const uint8_t* data, size_t length, FILE* out) {
  uint8_t head[8];
  put_be32(head, static_cast<uint32_t>(length));
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<uint8_t>(type[i]);
  uLong crc = crc32(0L, head + 4, 4);
  crc = crc32(crc, data, static_cast<uInt>(length));
  uint8_t tail[4];
  put_be32(tail, static_cast<uint32_t>(crc));
  return write_all(head, sizeof head, out) && write_all(data, length, out) && write_all(tail, sizeof tail, out);
}

// Runs deflate over what is in `stream`, writing every chunk's worth of
// output as an IDAT chunk. With Z_FINISH it writes the last, short chunk too.
bool deflate_to_chunks(z_stream& stream, uint8_t* chunk, int flush, FILE* out) {
  for (;;) {
    const int result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) return false;  // a zlib failure, no system error
    const size_t filled = IDAT_LIMIT - stream.avail_out;
    const bool finished = result == Z_STREAM_END;
    if (filled == IDAT_LIMIT || (finished && filled > 0)) {
      if (!write_chunk("IDAT", chunk, filled, out)) return false;
      stream.next_out = chunk;
      stream.avail_out = IDAT_LIMIT;
    }
    if (finished) return true;
    if (flush == Z_NO_FLUSH && stream.avail_in == 0) return true;
  }
}

}  // namespace

uint32_t png_pixels_per_metre(uint16_t density) { return (uint32_t{density} * 10000u + 127u) / 254u; }

int png_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out) {
  uint8_t ihdr[IHDR_LENGTH];
  put_be32(ihdr + 0, width);
  put_be32(ihdr + 4, height);
  ihdr[8] = BIT_DEPTH;
  ihdr[9] = COLOUR_GREY;
  ihdr[10] = 0;  // compression: deflate
  ihdr[11] = 0;  // filter method 0
  ihdr[12] = 0;  // not interlaced
  uint8_t phys[PHYS_LENGTH];
  put_be32(phys + 0, png_pixels_per_metre(x_density));
  put_be32(phys + 4, png_pixels_per_metre(y_density));
  phys[8] = UNIT_METRE;
  return write_all(PNG_SIGNATURE, sizeof PNG_SIGNATURE, out) && write_chunk("IHDR", ihdr, sizeof ihdr, out) &&
         write_chunk("pHYs", phys, sizeof phys, out);
}

// Deflates one row at a time (filter byte 0, then the row). A picture that
// ends early still gets its stream finished, so the rows read stay readable.
int png_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
              int invert_input, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  // PNG grey stores 0 as black, as ART does: the fetch's last inversion is turned round.
  const ArtRowFinish finish = art_finish_for(invert_input, reverse_video, 0);
  const size_t line_length = 1u + layout.row_length;
  uint8_t* line = allocate_row_buffer(line_length);
  uint8_t* chunk = allocate_row_buffer(IDAT_LIMIT);
  z_stream stream = {};
  const int started = line != nullptr && chunk != nullptr ? deflateInit(&stream, COMPRESSION_LEVEL) : Z_OK;
  if (line == nullptr || chunk == nullptr || started != Z_OK) {
    if (started == Z_MEM_ERROR) note_no_memory();
    free(chunk);
    free(line);
    return 0;
  }
  line[0] = FILTER_NONE;
  stream.next_out = chunk;
  stream.avail_out = IDAT_LIMIT;
  bool ok = true, complete = true;
  for (uint16_t y = 0; y < height && ok; ++y) {
    if (!art_fetch_row(in, line + 1, layout, finish)) {
      complete = false;
      break;
    }
    line[layout.row_length] =
        static_cast<uint8_t>(line[layout.row_length] & layout.edge_mask);  // bits beyond the width: 0
    stream.next_in = line;
    stream.avail_in = static_cast<uInt>(line_length);
    ok = deflate_to_chunks(stream, chunk, Z_NO_FLUSH, out);
  }
  // What was read is finished and written even when the picture ended early.
  if (ok) ok = deflate_to_chunks(stream, chunk, Z_FINISH, out);
  deflateEnd(&stream);
  free(chunk);
  free(line);
  return ok && complete;
}

int png_trailer(uint16_t, uint16_t, uint16_t, uint16_t, FILE* out) {
  const uint8_t no_data[1] = {0};  // crc32 of a null pointer would be its start value, not a CRC
  return write_chunk("IEND", no_data, 0, out);
}
