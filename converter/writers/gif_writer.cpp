#include "converter/writers/gif_writer.h"

#include <cerrno>
#include <cstdlib>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/lzw_encoder.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

const uint8_t GIF_SIGNATURE[6] = {'G', 'I', 'F', '8', '7', 'a'};
constexpr uint8_t SCREEN_FLAGS = 0x80;  // global colour table of 2 entries, 1-bit colour
constexpr uint8_t IMAGE_SEPARATOR = 0x2C;
constexpr uint8_t GIF_TRAILER = 0x3B;
constexpr uint8_t MIN_CODE_SIZE = 2;
constexpr unsigned BLOCK_SIZE = 255;

// The encoder calls the pixel source and byte sink without a context, so
// one conversion's state lives here, from gif_image's start to its return.
FILE* art_in = nullptr;
FILE* gif_out = nullptr;
uint8_t block[BLOCK_SIZE];
uint8_t block_count = 0;
uint8_t* row = nullptr;
uint8_t* current_byte = nullptr;
ArtRowLayout layout;
ArtRowFinish finish;
uint16_t pixels_left = 0;       // in the current row, past the current byte
uint16_t rows_left = 0;
// The current byte's pixels still to take, in the top bits, followed by one
// marker bit: when the marker has reached the top bit, the byte is used up.
constexpr uint16_t PIXELS_TAKEN = 0x8000;
uint16_t pixel_register = PIXELS_TAKEN;
bool row_missing = false;  // a row could not be read whole: the picture ended early
int row_errno = 0;
bool write_failed = false;
int write_errno = 0;

// Moves to the next byte of the row, fetching the next row when this one is
// done. False when no pixel is left. Kept out of line so the pixel source
// itself stays a handful of instructions.
__attribute__((noinline)) bool next_byte() {
  while (pixels_left == 0) {
    if (rows_left == 0 || row_missing) return false;
    --rows_left;
    if (!art_fetch_row(art_in, row, layout, finish)) {
      row_missing = true;
      row_errno = errno;
      return false;
    }
    pixels_left = layout.width;
    current_byte = row;
  }
  const unsigned count = pixels_left < 8 ? pixels_left : 8;
  const unsigned kept = (0xFF00u << (8 - count)) & 0xFF00u;  // the count pixels, top first
  pixel_register = static_cast<uint16_t>(((unsigned{*current_byte++} << 8) & kept) | (PIXELS_TAKEN >> count));
  pixels_left = static_cast<uint16_t>(pixels_left - count);
  return true;
}

void note_write(bool ok) {
  if (!ok && !write_failed) {
    write_failed = true;
    write_errno = errno;
  }
}

}  // namespace

int gif_header(uint16_t width, uint16_t height, uint16_t, uint16_t, FILE* out) {
  uint8_t screen[13];
  put_le16(screen + 0, width);
  put_le16(screen + 2, height);
  screen[4] = SCREEN_FLAGS;
  screen[5] = 0;  // background colour index
  screen[6] = 0;  // no aspect ratio
  screen[7] = screen[8] = screen[9] = 0x00;     // colour 0: black
  screen[10] = screen[11] = screen[12] = 0xFF;  // colour 1: white
  uint8_t descriptor[10];
  descriptor[0] = IMAGE_SEPARATOR;
  put_le16(descriptor + 1, 0);  // left
  put_le16(descriptor + 3, 0);  // top
  put_le16(descriptor + 5, width);
  put_le16(descriptor + 7, height);
  descriptor[9] = 0x00;  // no local colour table, not interlaced
  return write_all(GIF_SIGNATURE, sizeof GIF_SIGNATURE, out) && write_all(screen, sizeof screen, out) &&
                 write_all(descriptor, sizeof descriptor, out)
             ? 1
             : 0;
}

// Returns the next pixel (the stored ART bit, complemented for reverse
// video), or -1 when the picture, or the readable part of it, is done.
int16_t gif_next_pixel() {
  if (pixel_register == PIXELS_TAKEN && !next_byte()) return -1;
  const unsigned value = pixel_register;
  pixel_register = static_cast<uint16_t>(value << 1);  // the next pixel moves to the top bit
  return static_cast<int16_t>(value >> 15);
}

void gif_put_byte(uint16_t byte) {
  block[block_count++] = static_cast<uint8_t>(byte);
  if (block_count == BLOCK_SIZE) gif_flush_block();
}

void gif_flush_block() {
  if (block_count == 0) return;  // the terminator never follows an empty sub-block
  note_write(putc(block_count, gif_out) != EOF);
  note_write(write_all(block, block_count, gif_out));
  block_count = 0;
}

int gif_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
              int invert_input, FILE* in, FILE* out) {
  write_failed = false;
  note_write(putc(MIN_CODE_SIZE, out) != EOF);
  art_in = in;
  gif_out = out;
  block_count = 0;
  layout = art_row_layout(width, even_padded_rows);
  rows_left = height;
  row = allocate_row_buffer(layout.row_length);
  // No edge mask: the source stops after width pixels of each row.
  finish = {invert_input != 0, false, reverse_video == 0};
  pixels_left = 0;
  pixel_register = PIXELS_TAKEN;
  row_missing = false;
  int16_t result = lzw_encode(MIN_CODE_SIZE, gif_next_pixel, gif_put_byte);
  if (result == 0) {
    // What was read stays decodable even when the picture ended early.
    gif_flush_block();
    note_write(putc(0x00, out) != EOF);  // block terminator
  }
  free(row);
  row = nullptr;
  if (result != 0) return 0;
  if (write_failed) {
    errno = write_errno;
    return 0;
  }
  if (row_missing) {
    errno = row_errno;
    return 0;
  }
  return 1;
}

int gif_trailer(uint16_t, uint16_t, uint16_t, uint16_t, FILE* out) { return putc(GIF_TRAILER, out) != EOF ? 1 : 0; }
