// Standard output of the converter: the banner, the help pages and the
// summary lines. A write that fails there is remembered with its system
// code, so the run can report it once the output file is safe.
#pragma once

// printf to standard output, remembering the code of the first failure.
void screen_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes standard output. Returns the system code of the first write that
// failed there (28 for a full device, 32 for a closed pipe), or 0.
int screen_failure_code();
