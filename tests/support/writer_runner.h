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

// `art` is a whole ART file, header included. Stops after the first
// operation that fails, like the converter.
WriterRun run_writer(OutputFormat format, const Bytes& art, bool reverse_video = false, uint16_t x_density = 72,
                     uint16_t y_density = 72);
