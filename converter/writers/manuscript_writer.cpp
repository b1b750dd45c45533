#include "converter/writers/manuscript_writer.h"

#include <cstdlib>
#include <cstring>

#include "converter/art_source.h"
#include "converter/writers/byte_order.h"
#include "converter/writers/row_buffer.h"
#include "converter/writers/vector_ops.h"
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
// is carried on. One set for each sense of colour, indexed by the carried
// run's colour (bit 8) and the byte; each field an array of its own, word
// wide where the hot loops read it, so that each is one load by a scaled
// register and the count adds straight from memory.
struct RunSteps {
  uint8_t bytes[512][8];         // the ending run's byte, without the carried length, then the complete runs
  size_t count[512];             // how many run bytes to keep, 1 to 8
  size_t carried[512];           // the byte's last run, carried on in the byte's last colour
  uint8_t joins[512];            // pixels joining the carried run: the byte's first run when of its colour
  bool all_carried_colour[512];  // the whole byte joins the carried run: nothing ends
};

// A byte that ends the carried run adds 7 of its pixels to it at most.
constexpr size_t MAX_JOINS = 7;

constexpr uint8_t run_byte(unsigned colour, uint8_t flip, size_t length) {
  return static_cast<uint8_t>(((colour ? BLACK : 0) ^ flip) | (length & 0x7F));  // 128 is stored as 0
}

// The step of each carried colour and byte, for both senses of colour.
struct RunStepTables {
  RunSteps of[2];
};

constexpr RunStepTables build_run_steps() {
  RunStepTables tables{};
  for (unsigned index = 0; index < 1024; ++index) {
    const uint8_t flip = (index >> 9) ? BLACK : 0;
    const unsigned carried_colour = (index >> 8) & 1u, b = index & 0xFF;
    unsigned lengths[8] = {}, colours[8] = {}, count = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      const unsigned colour = (b >> (7 - bit)) & 1u;
      if (count > 0 && colours[count - 1] == colour) {
        ++lengths[count - 1];
      } else {
        colours[count] = colour;
        lengths[count++] = 1;
      }
    }
    RunSteps& set = tables.of[index >> 9];
    const unsigned k = index & 0x1FF;
    set.all_carried_colour[k] = count == 1 && colours[0] == carried_colour;
    const unsigned first_complete = colours[0] == carried_colour ? 1 : 0;
    set.joins[k] = static_cast<uint8_t>(first_complete ? lengths[0] : 0);
    set.carried[k] = lengths[count - 1];
    size_t kept = 0;
    set.bytes[k][kept++] = run_byte(carried_colour, flip, set.joins[k]);
    for (unsigned r = first_complete; r + 1 < count; ++r) set.bytes[k][kept++] = run_byte(colours[r], flip, lengths[r]);
    set.count[k] = kept;
  }
  return tables;
}

constexpr RunStepTables RUN_STEPS = build_run_steps();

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

// Where the coder stands: the next run byte's place and the carried run's
// length, handed back by value so that the hot loops keep both in registers.
struct RunsSoFar {
  uint8_t* out;
  size_t carried;
};

RunsSoFar end_long_run(const RunSteps& steps, size_t k, uint8_t flip, RunsSoFar at);

// The run bytes of a byte not all of the carried colour, whose step is `k`:
// the run the byte ends (the carried length added) and the complete runs
// inside it, 8 at most, in one 8-byte store. For a run that stays under 128.
inline void end_short_runs(const RunSteps& steps, size_t k, uint8_t*& out, size_t& carried) {
  // Everything read from the table before the store: as far as the compiler
  // knows the run bytes may alias it, so it keeps a later load after the
  // store, and the processor then holds the count's load, on which the next
  // byte's place waits, behind it.
  uint64_t word;
  memcpy(&word, steps.bytes[k], 8);
  const size_t kept = steps.count[k], carried_on = steps.carried[k];
  word = add_to_first_byte(word, carried);
  memcpy(out, &word, 8);
  out += kept;
  carried = carried_on;
}

// The same for any carried run: one that may reach 128 goes the careful way.
inline void end_runs(const RunSteps& steps, size_t k, uint8_t flip, uint8_t*& out, size_t& carried) {
  if (carried < MAX_RUN - MAX_JOINS) return end_short_runs(steps, k, out, carried);
  const RunsSoFar at = end_long_run(steps, k, flip, {out, carried});
  out = at.out;
  carried = at.carried;
}

// Runs of 128 while more is carried, then the run the byte ends, itself of
// 128 at most (exactly 128 is stored as 0).
__attribute__((noinline)) RunsSoFar end_long_run(const RunSteps& steps, size_t k, uint8_t flip, RunsSoFar at) {
  const unsigned colour = static_cast<unsigned>(k >> 8);  // the carried run's
  for (; at.carried > MAX_RUN; at.carried -= MAX_RUN) *at.out++ = run_byte(colour, flip, MAX_RUN);
  const size_t ending = at.carried + steps.joins[k];
  if (ending < MAX_RUN) {
    end_short_runs(steps, k, at.out, at.carried);
    return at;
  }
  if (ending > MAX_RUN) *at.out++ = run_byte(colour, flip, MAX_RUN);
  uint8_t bytes_out[8];
  memcpy(bytes_out, steps.bytes[k], 8);
  bytes_out[0] = run_byte(colour, flip, ending - MAX_RUN);
  memcpy(at.out, bytes_out, 8);
  return {at.out + steps.count[k], steps.carried[k]};
}

#if WRITERS_VECTOR
// The `count` bytes (64 at most) whose step indices are `index`, whose
// bytes not all of the carried colour are the bits of `ending`: the others
// only lengthen the carried run, 8 pixels each.
inline void code_bytes(const uint16_t* index, uint64_t ending, size_t count, const RunSteps& steps, uint8_t flip,
                       uint8_t*& out, size_t& carried) {
  size_t next = 0;  // the byte after the last one coded
  while (ending != 0) {
    const size_t at = static_cast<unsigned>(__builtin_ctzll(ending));
    ending &= ending - 1;
    carried += 8 * (at - next);
    end_runs(steps, index[at], flip, out, carried);
    next = at + 1;
  }
  carried += 8 * (count - next);
}

// The same for `count` bytes with few that join, the bits of `joining`
// (within the first 64): the stretches between them a byte after another,
// and after a stretch's first byte no run is carried long enough to need
// the careful way.
inline void code_stretches(const uint8_t* bytes, uint64_t joining, size_t count, const RunSteps& steps, uint8_t flip,
                           uint8_t*& out, size_t& carried) {
  size_t from = 0;
  for (;;) {
    const size_t to = joining != 0 ? static_cast<unsigned>(__builtin_ctzll(joining)) : count;
    if (to > from) {
      end_runs(steps, step_index(bytes + from), flip, out, carried);
      for (size_t j = from + 1; j < to; ++j) end_short_runs(steps, step_index(bytes + j), out, carried);
    }
    if (to == count) return;
    carried += 8;
    joining &= joining - 1;
    from = to + 1;
  }
}

// Codes row[1] to the row's end, 64 bytes at a time by the mask of the
// bytes that only lengthen the carried run (see manuscript_row_runs), the
// last bytes from a copy with the byte before them and room behind. It
// earns its place on clip art: 2.6 ms against 3.9 ms for the table coder
// alone on the 16 MP benchmark picture (22 against 25 ms at 256 MP); on
// noise some 2% (7.4 against 7.6 ms).
inline void code_blocks(const uint8_t* row, size_t length, const RunSteps& steps, uint8_t flip, uint8_t*& out,
                        size_t& carried) {
  alignas(16) uint16_t index[64];
  size_t i = 1;
  while (i + 64 <= length) {
    const uint64_t joining = carried_colour_mask64(row + i);
    if (joining == 0) {  // noise: blocks with no such byte taken together, as one stretch
      size_t end = i + 64;
      while (end + 64 <= length && carried_colour_mask64(row + end) == 0) end += 64;
      code_stretches(row + i, 0, end - i, steps, flip, out, carried);
      i = end;
      continue;
    }
    const uint64_t past_first = joining & (joining - 1);
    if ((past_first & (past_first - 1)) == 0) {  // two at most, as in noise
      code_stretches(row + i, joining, 64, steps, flip, out, carried);
    } else {
      // All 64 step indices read before any run byte is stored.
      pixel_pair_indices64(row + i, index);
      code_bytes(index, ~joining, 64, steps, flip, out, carried);
    }
    i += 64;
  }
  if (i < length) {
    uint8_t tail[1 + 64] = {};
    const size_t count = length - i;
    memcpy(tail, row + i - 1, count + 1);
    const uint64_t in_row = (uint64_t{1} << count) - 1;
    pixel_pair_indices64(tail + 1, index);
    code_bytes(index, ~carried_colour_mask64(tail + 1) & in_row, count, steps, flip, out, carried);
  }
}
#endif

}  // namespace

// The first byte's own first pixel stands in for the colour before it, so
// that it starts a run of its own. Each byte after it is coded through the
// table by the last pixel of the byte before and the byte (see end_runs),
// unless it is all of the carried colour and only lengthens that run: where
// SSE2 is there, 64 bytes at a time by a mask of such bytes, so that long
// stretches and the bytes between them take no branch to tell them apart.
size_t manuscript_row_runs(const uint8_t* row, size_t length, int flip_colour, uint8_t* runs) {
  if (length == 0) return 0;
  const RunSteps& steps = RUN_STEPS.of[flip_colour ? 1 : 0];
  const uint8_t flip = flip_colour ? BLACK : 0;
  uint8_t* out = runs;
  size_t carried = 0;
  const size_t first = static_cast<size_t>((row[0] >> 7) << 8 | row[0]);
  if (steps.all_carried_colour[first])
    carried = 8;
  else
    end_runs(steps, first, flip, out, carried);
  size_t i = 1;
#if WRITERS_VECTOR
  if (vector_paths.sse2) {
    code_blocks(row, length, steps, flip, out, carried);
    i = length;
  }
#endif
  for (; i < length; ++i) {
    const size_t k = step_index(row + i);
    if (steps.all_carried_colour[k])
      carried += 8;
    else
      end_runs(steps, k, flip, out, carried);
  }
  const unsigned colour = row[length - 1] & 1u;
  for (; carried > MAX_RUN; carried -= MAX_RUN) *out++ = run_byte(colour, flip, MAX_RUN);
  *out++ = run_byte(colour, flip, carried);
  return static_cast<size_t>(out - runs);
}

int manuscript_header(const PictureShape& picture, int rle, FILE* out) {
  uint8_t header[MANUSCRIPT_HEADER_SIZE];
  header[0] = rle ? LETTER_RLE : LETTER_BIT;
  put_le16(header + 1, picture.density.x);
  put_le16(header + 3, picture.density.y);
  put_le16(header + 5, picture.size.height);
  put_le16(header + 7, art_row_length(picture.size.width));
  return write_all(header, sizeof header, out);
}

int manuscript_image(const PictureShape& picture, const ImageRows& image, int rle, FILE* in, FILE* out) {
  const uint16_t width = picture.size.width;
  const int reverse_video = image.reverse_video;
  const int invert_input = image.invert_input;
  const ArtRowLayout layout = art_row_layout(width, image.even_padded_rows);
  // BIT writes finished rows (1 black). RLE codes the stored bytes: an
  // inverted picture has the same runs, so the fetch's inversion and reverse
  // video both only flip each run's colour, and only the last byte is
  // finished by hand (its bits beyond the width white).
  const ArtRowFinish finish = rle ? ART_AS_STORED : art_finish_for(invert_input, reverse_video, 1);
  const uint8_t input_flip = invert_input ? 0xFF : 0x00;
  const int flip_colour = (reverse_video != 0) != (invert_input != 0);
  const size_t length = layout.row_length;
  // RLE: a row equal to the one before codes to the same runs, which go out
  // again as they are (blank rows, and the straight edges of clip art). BIT
  // needs only the one buffer.
  RowPair rows = rle ? allocate_row_pair(length) : RowPair{{allocate_row_buffer(length), nullptr}, 0};
  // A run is at least one pixel: a row needs at most a run byte per pixel,
  // and the coder copies 8 bytes at a time.
  uint8_t* runs = rle ? allocate_row_buffer(8u * length + 8u) : nullptr;
  size_t run_count = 0;
  int ok = rows.rows[0] != nullptr && (!rle || (rows.rows[1] != nullptr && runs != nullptr));
  for (uint16_t y = 0; y < picture.size.height && ok; ++y) {
    uint8_t* row = rows.rows[rows.current];
    ok = art_fetch_row(in, row, layout, finish);
    if (!ok) break;
    if (!rle) {
      ok = write_all(row, length, out);
      continue;
    }
    art_finish_stored_edge(row, layout, input_flip, 0x00);  // white beyond the width
    if (!repeats_row_before(rows, length, y)) {
      run_count = manuscript_row_runs(row, length, flip_colour, runs);
      rows.current ^= 1;
    }
    ok = write_all(runs, run_count, out);
  }
  free(runs);
  release_row_pair(rows);
  return ok;
}

int manuscript_trailer(const PictureShape&, int, FILE*) { return 1; }
