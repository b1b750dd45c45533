// The writers' one way of writing, and the record of a stage's failure.
//
// A writer operation returns 1 or 0; why it failed is kept here, where every
// writer (and the row fetch) notes it and the driver reads it for the
// stage's message. No errno has to survive the frees and calls between.
#pragma once

#include <cstddef>
#include <cstdio>

enum class FailureKind {
  None,
  Read,      // the picture could not be read whole
  Write,     // a write (or a seek of the output) failed
  NoMemory,  // a row buffer could not be had
};

struct StageFailure {
  FailureKind kind = FailureKind::None;
  int code = 0;  // the system's code for a read or write; 0 when it gave none
};

// The failure of the stage running now. The driver clears it before each
// stage and reads it after one that returned 0.
extern StageFailure stage_failure;
void stage_failure_clear();

// Note a failure, with the code the system left for the failed call (a
// read that met the file's end has none). The first failure of a stage is
// kept, except that a failed write replaces a failed read before it: the
// GIF writer still writes out what it read after its picture ended.
void note_read_failure(bool system_error);
void note_write_failure();
void note_no_memory();

// Returns ok; a 0 is noted as a failed write.
inline int note_write(int ok) {
  if (!ok) note_write_failure();
  return ok;
}

// Writes `count` bytes. Returns 1, or 0 with the failure noted. The
// stream's error flag is asked too: glibc's fwrite reports a whole block
// written when a write that bypassed the buffer failed and the rest went
// into the buffer, and any earlier failure stays a failure.
inline int write_all(const void* bytes, size_t count, FILE* out) {
  return note_write(fwrite(bytes, 1, count, out) == count && !ferror(out));
}
