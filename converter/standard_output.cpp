#include "converter/standard_output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "converter/fatal_error.h"

namespace {
int first_failure = 0;

void note_failure() {
  if (first_failure == 0) first_failure = failure_code();
}
}  // namespace

void screen_printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  errno = 0;
  if (vprintf(format, arguments) < 0) note_failure();
  va_end(arguments);
}

int screen_failure_code() {
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) note_failure();
  return first_failure;
}
