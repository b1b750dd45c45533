#include "converter/writers/manuscript_writer.h"

#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/byte_runs.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/write_all.h"

namespace {

constexpr size_t MANUSCRIPT_HEADER_SIZE = 9;
constexpr uint8_t LETTER_BIT = 'B';
constexpr uint8_t LETTER_RLE = 'R';
constexpr size_t MAX_RUN = 128;
constexpr uint8_t BLACK = 0x80;

// What one byte does to the run carried in from the left, for each colour
// that run may have and each sense of colour: the byte's first pixels may
// join it; unless the byte is all of that colour, the carried run then ends
// (its run byte comes first, waiting only for the carried length to be
// added), the complete runs inside the byte follow, and the byte's last run
// is carried on.
struct RunStep {
  uint8_t count;            // how many run bytes to keep, 1 to 8
  uint8_t joins;            // pixels joining the carried run: the byte's first run when of its colour
  uint8_t carried;          // the byte's last run, carried on in the byte's last colour
  bool all_carried_colour;  // the whole byte joins the carried run: nothing ends
};

// One set for each sense of colour, indexed by the carried run's colour
// (bit 8) and the byte; the run bytes apart, so that both index by a scaled
// register.
struct RunSteps {
  uint8_t bytes[512][8];  // the ending run's byte, without the carried length, then the complete runs
  RunStep step[512];
};

uint8_t run_byte(unsigned colour, uint8_t flip, size_t length) {
  return static_cast<uint8_t>(((colour ? BLACK : 0) ^ flip) | (length & 0x7F));  // 128 is stored as 0
}

const RunSteps& run_steps(int flip_colour) {
  static RunSteps tables[2];
  static bool built = false;
  if (built) return tables[flip_colour ? 1 : 0];
  for (unsigned index = 0; index < 1024; ++index) {
    const uint8_t flip = (index >> 9) ? BLACK : 0;
    const unsigned carried_colour = (index >> 8) & 1u, b = index & 0xFF;
    unsigned lengths[8], colours[8], count = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      const unsigned colour = (b >> (7 - bit)) & 1u;
      if (count > 0 && colours[count - 1] == colour) {
        ++lengths[count - 1];
      } else {
        colours[count] = colour;
        lengths[count++] = 1;
      }
    }
    RunStep& step = tables[index >> 9].step[index & 0x1FF];
    uint8_t* bytes = tables[index >> 9].bytes[index & 0x1FF];
    step = {};
    step.all_carried_colour = count == 1 && colours[0] == carried_colour;
    const unsigned first_complete = colours[0] == carried_colour ? 1 : 0;
    step.joins = static_cast<uint8_t>(first_complete ? lengths[0] : 0);
    step.carried = static_cast<uint8_t>(lengths[count - 1]);
    bytes[step.count++] = run_byte(carried_colour, flip, step.joins);
    for (unsigned r = first_complete; r + 1 < count; ++r) bytes[step.count++] = run_byte(colours[r], flip, lengths[r]);
  }
  built = true;
  return tables[flip_colour ? 1 : 0];
}

// Adds n to the first byte in memory of an 8-byte word.
inline uint64_t add_to_first_byte(uint64_t word, size_t n) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return word + (uint64_t{n} << 56);
#else
  return word + n;
#endif
}

// The index of the step for the byte at `at`: the last pixel of the byte
// before, then the byte, read as one big-endian 16-bit number.
inline size_t step_index(const uint8_t* at) {
  uint16_t pair;
  memcpy(&pair, at - 1, 2);
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_BIG_ENDIAN__
  pair = __builtin_bswap16(pair);
#endif
  return pair & 0x1FFu;
}

}  // namespace

// Works a byte at a time through the table. A byte that ends the carried
// run writes its run bytes with one 8-byte store, the carried length added
// into the first: after a byte not all of the carried colour at most 8
// pixels are carried on, and at most 7 of the next byte join them. A
// stretch of bytes of the carried colour is measured 8 bytes at a time and
// split into runs of 128; the byte that ends it takes the careful way when
// its run reaches 128.
size_t manuscript_row_runs(const uint8_t* row, size_t length, int flip_colour, uint8_t* runs) {
  if (length == 0) return 0;
  const RunSteps& steps = run_steps(flip_colour);
  const uint8_t flip = flip_colour ? BLACK : 0;
  uint8_t* out = runs;
  size_t carried = 0;
  // A step's index: the carried run's colour, which is the last pixel's of
  // the byte before, then the byte. Read from the row, not from the step
  // before, so that no step waits for the table load of the one before.
  // The first byte's own first pixel stands in for the colour before, so
  // that it ends a run of its own.
  size_t k = (row[0] >> 7) << 8 | row[0];
  for (size_t i = 0;;) {
    if (steps.step[k].all_carried_colour) {
      const unsigned colour = row[i] & 1u;
      const size_t bytes = 1 + same_byte_run(row + i + 1, length - i - 1, row[i]);
      carried += 8 * bytes;
      for (; carried > MAX_RUN; carried -= MAX_RUN) *out++ = run_byte(colour, flip, MAX_RUN);
      i += bytes;
      if (i == length) break;
      k = colour << 8 | row[i];  // a byte not all of the carried colour
      const size_t ending = carried + steps.step[k].joins;
      if (ending >= MAX_RUN) {  // a full run, and then what is left of it if anything
        if (ending > MAX_RUN) *out++ = run_byte(colour, flip, MAX_RUN);
        uint8_t bytes_out[8];
        memcpy(bytes_out, steps.bytes[k], 8);
        bytes_out[0] = run_byte(colour, flip, ending - MAX_RUN);  // exactly 128 is stored as 0 too
        memcpy(out, bytes_out, 8);
        out += steps.step[k].count;
        carried = steps.step[k].carried;
        if (++i == length) break;
        k = step_index(row + i);
        continue;
      }
    }
    uint64_t word;
    memcpy(&word, steps.bytes[k], 8);
    word = add_to_first_byte(word, carried);
    memcpy(out, &word, 8);
    out += steps.step[k].count;
    carried = steps.step[k].carried;
    if (++i == length) break;
    k = step_index(row + i);
  }
  *out++ = run_byte(row[length - 1] & 1u, flip, carried);
  return static_cast<size_t>(out - runs);
}

int manuscript_header(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, int rle, FILE* out) {
  uint8_t header[MANUSCRIPT_HEADER_SIZE];
  header[0] = rle ? LETTER_RLE : LETTER_BIT;
  put_le16(header + 1, x_density);
  put_le16(header + 3, y_density);
  put_le16(header + 5, height);
  put_le16(header + 7, art_row_length(width));
  return write_all(header, sizeof header, out);
}

int manuscript_image(uint16_t width, uint16_t height, uint16_t, uint16_t, int even_padded_rows, int reverse_video,
                     int invert_input, int rle, FILE* in, FILE* out) {
  const ArtRowLayout layout = art_row_layout(width, even_padded_rows);
  // RLE flips each run's colour for reverse video instead of the pixels.
  const ArtRowFinish finish = art_finish_for(invert_input, rle ? 0 : reverse_video, 1);
  const size_t length = layout.row_length;
  // RLE: a row equal to the one before codes to the same runs, which go out
  // again as they are (blank rows, and the straight edges of clip art). BIT
  // needs only the one buffer.
  RowPair rows = rle ? allocate_row_pair(length) : RowPair{{allocate_row_buffer(length), nullptr}, 0};
  // A run is at least one pixel: a row needs at most a run byte per pixel,
  // and the coder copies 8 bytes at a time.
  uint8_t* runs = rle ? allocate_row_buffer(8u * length + 8u) : nullptr;
  size_t run_count = 0;
  int ok = 1;
  for (uint16_t y = 0; y < height && ok; ++y) {
    uint8_t* row = rows.rows[rows.current];
    ok = art_fetch_row(in, row, layout, finish);
    if (!ok) break;
    if (!rle) {
      ok = write_all(row, length, out);
      continue;
    }
    if (!repeats_row_before(rows, length, y)) {
      run_count = manuscript_row_runs(row, length, reverse_video, runs);
      rows.current ^= 1;
    }
    ok = write_all(runs, run_count, out);
  }
  release_row_buffer(runs);
  release_row_pair(rows);
  return ok;
}

int manuscript_trailer(uint16_t, uint16_t, uint16_t, uint16_t, int, FILE*) { return 1; }
