// Drives one output format's three operations over an ART file held in
// memory, as the converter's main line does, and returns what they wrote.
#pragma once

#include "converter/conversion_job.h"
#include "tests/support/test_files.h"

struct WriterRun {
  int header_result = 0;
  int image_result = 0;
  int trailer_result = 0;
  Bytes output;
};

// The writers' row flags, as the converter always passes them: rows padded
// to an even length, stored bits inverted (0 is black).
struct RowFlags {
  int even_padded_rows = 1;
  int invert_input = 1;
};

// `art` is a whole ART file, header included, its rows as `flags` say.
// Stops after the first operation that fails, like the converter.
WriterRun run_writer(OutputFormat format, const Bytes& art, bool reverse_video = false, uint16_t x_density = 72,
                     uint16_t y_density = 72, RowFlags flags = {});

// Which path the row coders take for the rest of a scope: the portable one
// (what a host without SSE2, the web build among them, runs) or the vector
// one where this build and processor have it. The row-coder tests run on both.
struct CoderPath {
  explicit CoderPath(bool portable);
  ~CoderPath();
};
