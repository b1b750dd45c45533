// The FormatWriter of each output format: its three operations and the
// messages the driver reports when one of them fails.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/conversion_job.h"

using WriterEnds = int (*)(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out);
using WriterImage = int (*)(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density,
                            int even_padded_rows, int reverse_video, int invert_input, FILE* in, FILE* out);

struct FormatWriter {
  WriterEnds header;
  WriterImage image;
  WriterEnds trailer;
  const char* header_message;
  const char* image_message;
  const char* trailer_message;
};

const FormatWriter& format_writer(OutputFormat format);
