#include "converter/writers/png_stream.h"

#include <cstdlib>

#include "converter/writers/byte_order.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t IHDR_LENGTH = 13;
constexpr size_t IDAT_LIMIT = 65536;  // the most image data one chunk holds
// Chosen by measurement (see the README): level 6, zlib's default, beats
// pnmtopng's files by only a few dozen bytes on clip art; level 7 is 3% smaller
// and still runs about ten times faster than pnmtopng.
constexpr int COMPRESSION_LEVEL = 7;

// Runs deflate over what is in the stream, writing every chunk's worth of
// output as an IDAT chunk. With Z_FINISH it writes the last, short chunk too.
bool deflate_to_chunks(PngLines& lines, int flush) {
  z_stream& stream = lines.zlib;
  for (;;) {
    const int result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) return false;  // a zlib failure, no system error
    const size_t filled = IDAT_LIMIT - stream.avail_out;
    const bool finished = result == Z_STREAM_END;
    if (filled == IDAT_LIMIT || (finished && filled > 0)) {
      if (!png_write_chunk("IDAT", lines.chunk, filled, lines.out)) return false;
      stream.next_out = lines.chunk;
      stream.avail_out = IDAT_LIMIT;
    }
    if (finished) return true;
    if (flush == Z_NO_FLUSH && stream.avail_in == 0) return true;
  }
}

}  // namespace

bool png_write_chunk(const char type[4], const uint8_t* data, size_t length, FILE* out) {
  uint8_t head[8];
  put_be32(head, static_cast<uint32_t>(length));
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<uint8_t>(type[i]);
  uLong crc = crc32(0L, head + 4, 4);
  crc = crc32(crc, data, static_cast<uInt>(length));
  uint8_t tail[4];
  put_be32(tail, static_cast<uint32_t>(crc));
  return write_all(head, sizeof head, out) && write_all(data, length, out) && write_all(tail, sizeof tail, out);
}

bool png_write_start(uint32_t width, uint32_t height, uint8_t bit_depth, FILE* out) {
  uint8_t ihdr[IHDR_LENGTH];
  put_be32(ihdr + 0, width);
  put_be32(ihdr + 4, height);
  ihdr[8] = bit_depth;
  ihdr[9] = PNG_COLOUR_GREY;
  ihdr[10] = 0;  // compression: deflate
  ihdr[11] = 0;  // filter method 0
  ihdr[12] = 0;  // not interlaced
  return write_all(PNG_SIGNATURE, sizeof PNG_SIGNATURE, out) && png_write_chunk("IHDR", ihdr, sizeof ihdr, out);
}

bool png_write_end(FILE* out) {
  const uint8_t no_data[1] = {0};  // crc32 of a null pointer would be its start value, not a CRC
  return png_write_chunk("IEND", no_data, 0, out);
}

bool png_lines_begin(PngLines& lines, FILE* out) {
  lines.zlib = z_stream{};
  lines.out = out;
  lines.chunk = allocate_row_buffer(IDAT_LIMIT);
  if (lines.chunk == nullptr) return false;
  const int started = deflateInit(&lines.zlib, COMPRESSION_LEVEL);
  if (started != Z_OK) {
    if (started == Z_MEM_ERROR) note_no_memory();
    free(lines.chunk);
    return false;
  }
  lines.zlib.next_out = lines.chunk;
  lines.zlib.avail_out = IDAT_LIMIT;
  return true;
}

bool png_lines_add(PngLines& lines, const uint8_t* line, size_t length) {
  lines.zlib.next_in = const_cast<uint8_t*>(line);  // zlib reads it only
  lines.zlib.avail_in = static_cast<uInt>(length);
  return deflate_to_chunks(lines, Z_NO_FLUSH);
}

bool png_lines_finish(PngLines& lines) { return deflate_to_chunks(lines, Z_FINISH); }

void png_lines_release(PngLines& lines) {
  deflateEnd(&lines.zlib);
  free(lines.chunk);
}
