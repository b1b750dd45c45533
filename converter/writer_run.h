// One picture through its format's writer, as every program writes one:
// the header, the image and the trailer, each read back through the
// stage's failure record, then the close.
#pragma once

#include <cstdio>

#include "converter/format_table.h"
#include "converter/writers/write_all.h"

// The three operations of a writer, named in its failure messages.
enum class Stage { Header, Image, Trailer };

// Why a run failed: the stage, for want of memory or for a failed read or
// write, and the system's code of the failed call (0 when it gave none).
// A close that fails is the trailer's failure.
struct WriterFailure {
  Stage stage = Stage::Header;
  FailureKind kind = FailureKind::None;
  int code = 0;
};

struct WriterJob {
  const FormatEntry* format;
  PictureShape picture;
  ImageRows rows;
  FILE* in;   // at the picture's first row
  FILE* out;  // closed by close_output once the trailer is written
  // Called once the header is written, before the image; may be null. It
  // returns false, the failure filled in, to end the run there.
  bool (*after_header)(void* context, WriterFailure& failure);
  // Closes `out`: 0, or the code of the failure.
  int (*close_output)(void* context);
  void* context;
};

// Runs the job. Returns true when every stage and the close succeeded;
// false with `failure` filled in, `out` then left open for the caller.
bool run_writer(const WriterJob& job, WriterFailure& failure);
