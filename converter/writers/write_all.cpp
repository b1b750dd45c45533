/*
 * Keeps the one failure record that the writers share, filled by the note functions until
 * stage_failure_clear sets it back to None with code 0.
 */
#include "converter/writers/write_all.h"

#include "host/failure_code.h"

StageFailure stage_failure;

void stage_failure_clear() { stage_failure = StageFailure{}; }

void note_read_failure(bool system_error) {
  if (stage_failure.kind != FailureKind::None) return;
  stage_failure.kind = FailureKind::Read;
  stage_failure.code = system_error ? system_failure_code() : 0;
}

void note_write_failure() {
  // A noted Read gives way here; an earlier Write or NoMemory stays.
  if (stage_failure.kind != FailureKind::None && stage_failure.kind != FailureKind::Read) return;
  stage_failure.kind = FailureKind::Write;
  stage_failure.code = system_failure_code();
}

void note_no_memory() {
  if (stage_failure.kind == FailureKind::None) stage_failure.kind = FailureKind::NoMemory;
}
