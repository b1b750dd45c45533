// One icon's picture file in any of pubcvt's formats: the icon's ART is
// written to a scratch stream and read back by the format's own writer,
// exactly as pubcvt reads an ART file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "converter/conversion_job.h"
#include "converter/messages.h"

// How every picture of a run is written: the format and the settled
// densities (choose_densities), reverse video as /v asks.
struct PictureChoice {
  OutputFormat format = FORMAT_PNG;
  uint16_t x_density = 72;
  uint16_t y_density = 72;
  bool reverse_video = false;
};

// Why a picture could not be written: the writer's stage that failed
// (Stage::Image for a scratch stream that failed), whether it was for want
// of memory, else the system's code of the failed call (0 when none).
struct IconPictureFailure {
  Stage stage = Stage::Header;
  bool no_memory = false;
  int code = 0;
};

// Writes the picture of a shape record that has a drawing to `out`,
// through `scratch` (an open scratch stream, reused from icon to icon).
// Returns true, or false with `failure` telling why, from the writers'
// failure record (converter/writers/write_all.h).
bool write_icon_picture(const uint8_t* record, const PictureChoice& choice, FILE* scratch, FILE* out,
                        IconPictureFailure& failure);
