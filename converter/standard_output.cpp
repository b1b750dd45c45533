#include "converter/standard_output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include <string>

#include "converter/fatal_error.h"
#include "host/terminal.h"

namespace {
int first_failure = 0;

void note_failure() {
  if (first_failure == 0) first_failure = failure_code();
}
}  // namespace

void screen_printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char line[1024];
  const int length = vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  std::string text;
  if (length >= 0 && static_cast<size_t>(length) < sizeof line) {
    text.assign(line, static_cast<size_t>(length));
  } else if (length >= 0) {  // a long name: formatted again at its size
    text.resize(static_cast<size_t>(length) + 1);
    va_start(arguments, format);
    vsnprintf(&text[0], text.size(), format, arguments);
    va_end(arguments);
    text.resize(static_cast<size_t>(length));
  }
  errno = 0;
  if (length < 0 || !write_text(stdout, text)) note_failure();
}

int screen_failure_code() {
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) note_failure();
  return first_failure;
}
