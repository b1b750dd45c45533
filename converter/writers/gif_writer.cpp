#include "converter/writers/gif_writer.h"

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
constexpr uint8_t BLOCK_TERMINATOR = 0x00;  // a sub-block of no bytes
constexpr uint8_t MIN_CODE_SIZE = 2;
constexpr unsigned BLOCK_SIZE = 255;
constexpr uint64_t PIXELS_TAKEN = 1ull << 63;
constexpr uint32_t WORD_PIXELS = 56;  // 7 bytes a refill: the marker takes the eighth's place

// The encoder calls the pixel source and byte sink without a context, so
// one conversion's state lives here, from gif_image's start to its return.
struct GifConversion {
  FILE* art_in = nullptr;
  FILE* gif_out = nullptr;
  uint8_t block[1 + BLOCK_SIZE] = {};  // a data sub-block: its count, then its bytes
  uint8_t block_count = 0;
  uint8_t* row = nullptr;              // the fetched row, with 7 bytes of room behind it
  const uint8_t* next_word = nullptr;  // where the next 7 bytes of pixels start
  ArtRowLayout layout = {};
  ArtRowFinish finish = {};
  uint32_t row_pixels_left = 0;  // in the current row, not yet in `pixels`
  uint16_t rows_left = 0;
  // The pixels still to take, the next one in the top bit, followed by one
  // marker bit: when only the marker is left, the word is used up.
  uint64_t pixels = PIXELS_TAKEN;
  bool row_missing = false;  // a row could not be read whole: the picture ended early
};

GifConversion gif;

// Loads up to 56 pixels of the row into the pixel word, fetching the next
// row when this one is done. False when no pixel is left. Kept out of line
// so the pixel source itself stays a handful of instructions.
__attribute__((noinline)) bool gif_refill() {
  while (gif.row_pixels_left == 0) {
    if (gif.rows_left == 0 || gif.row_missing) return false;
    --gif.rows_left;
    if (!art_fetch_row(gif.art_in, gif.row, gif.layout, gif.finish)) {
      gif.row_missing = true;
      return false;
    }
    gif.row_pixels_left = gif.layout.width;
    gif.next_word = gif.row;
  }
  uint64_t word = 0;
  for (int i = 0; i < 7; ++i) word = word << 8 | gif.next_word[i];  // the leftmost pixel on top
  gif.next_word += 7;
  const uint32_t count = gif.row_pixels_left < WORD_PIXELS ? gif.row_pixels_left : WORD_PIXELS;
  gif.row_pixels_left -= count;
  // Keep `count` pixels and put the marker right behind them.
  const uint64_t kept = (word << 8) & ~(~0ull >> count);
  gif.pixels = kept | (PIXELS_TAKEN >> count);
  return true;
}

// Returns the next pixel (the stored ART bit, complemented for reverse
// video), or -1 when the picture, or the readable part of it, is done.
inline int16_t gif_next_pixel() {
  if (gif.pixels == PIXELS_TAKEN && !gif_refill()) return -1;
  const uint64_t word = gif.pixels;
  gif.pixels = word << 1;
  return static_cast<int16_t>(word >> 63);
}

void gif_flush_block() {
  if (gif.block_count == 0) return;  // the terminator never follows an empty sub-block
  gif.block[0] = gif.block_count;
  // The byte sink cannot tell the encoder: the stage's failure record keeps it.
  write_all(gif.block, 1u + gif.block_count, gif.gif_out);
  gif.block_count = 0;
}

inline void gif_put_byte(uint16_t byte) {
  gif.block[1 + gif.block_count++] = static_cast<uint8_t>(byte);
  if (gif.block_count == BLOCK_SIZE) gif_flush_block();
}

}  // namespace

int gif_header(const PictureShape& picture, FILE* out) {
  const uint16_t width = picture.size.width;
  const uint16_t height = picture.size.height;
  uint8_t screen[13];
  put_le16(screen + 0, width);
  put_le16(screen + 2, height);
  screen[4] = SCREEN_FLAGS;
  screen[5] = 0;                                // background colour index
  screen[6] = 0;                                // no aspect ratio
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

int gif_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  gif = GifConversion{};
  stage_failure_clear();  // the stage starts here: what failed in it decides the result
  write_all(&MIN_CODE_SIZE, 1, out);
  gif.art_in = in;
  gif.gif_out = out;
  gif.layout = art_row_layout(width, image.even_padded_rows);
  gif.rows_left = picture.size.height;
  gif.row = allocate_row_buffer(gif.layout.row_length + 7u);  // the last word may reach past the row
  if (gif.row == nullptr) return 0;
  // No edge mask: the source stops after width pixels of each row.
  gif.finish = art_finish_for(image.invert_input, image.reverse_video, 0);  // colour 0 is black
  gif.finish.mask_edge = false;
  int16_t result = lzw_encode(MIN_CODE_SIZE, gif_next_pixel, gif_put_byte);
  if (result == -1) note_no_memory();  // no code table
  if (result == 0) {
    // What was read stays decodable even when the picture ended early.
    gif_flush_block();
    write_all(&BLOCK_TERMINATOR, 1, out);
  }
  free(gif.row);
  gif.row = nullptr;
  return result == 0 && stage_failure.kind == FailureKind::None ? 1 : 0;
}

int gif_trailer(const PictureShape&, FILE* out) { return write_all(&GIF_TRAILER, 1, out); }
