// One icon's picture file in any of pubcvt's formats: the icon's ART is
// written to a scratch stream and read back by the format's own writer,
// exactly as pubcvt reads an ART file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/conversion_job.h"
#include "converter/writer_run.h"
#include "host/output_file.h"

// How every picture of a run is written: the format and the settled
// densities (choose_densities), reverse video as /v asks.
struct PictureChoice {
  OutputFormat format = FORMAT_PNG;
  uint16_t x_density = 72;
  uint16_t y_density = 72;
  bool reverse_video = false;
};

// Writes the picture of a shape record that has a drawing to `out`,
// through `scratch` (an open scratch stream, reused from icon to icon),
// and finishes the file (host/output_file.h). Returns true, or false with
// `failure` telling why (a scratch stream that failed is the image's
// failure), `out` then still to be abandoned.
bool write_icon_picture(const uint8_t* record, const PictureChoice& choice, FILE* scratch, OutputFile& out,
                        WriterFailure& failure);
