// The FormatWriter of each output format: its three operations and the
// name its failure messages give it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/conversion_job.h"

// The header and the trailer operation take the same arguments.
using WriterHeaderOrTrailer = int (*)(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density,
                                      FILE* out);
using WriterImage = int (*)(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density,
                            int even_padded_rows, int reverse_video, int invert_input, FILE* in, FILE* out);

struct FormatWriter {
  WriterHeaderOrTrailer header;
  WriterImage image;
  WriterHeaderOrTrailer trailer;
  const char* name;  // in the stage messages: "Can't write <name> image: "
};

const FormatWriter& format_writer(OutputFormat format);
