#include "converter/fatal_error.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "converter/terminal_names.h"
#include "host/failure_code.h"
#include "host/terminal.h"

namespace {
FILE* const* watched_input = nullptr;
FILE* const* watched_output = nullptr;

void close_watched(FILE* const* stream) {
  if (stream != nullptr && *stream != nullptr) fclose(*stream);
}
}  // namespace

void fatal_error_watch_streams(FILE* const* input, FILE* const* output) {
  watched_input = input;
  watched_output = output;
}

// The error line goes out and the output file is closed before standard
// output is flushed: a failing standard output can neither hide the one
// nor cut the other short.
void fatal_error(int code, const std::string& message, const std::string& name) {
  write_text(stderr, ERROR_LEAD + std::to_string(code) + ": " + message + name_for_stream(name, stderr) + "\n");
  close_watched(watched_output);
  close_watched(watched_input);
  watched_input = watched_output = nullptr;
  fflush(stdout);
  exit(1);
}

void fatal_error(int code, Cause cause, const std::string& name) {
  fatal_error(code, std::string(cause_text(cause)), name);
}

int failure_code() {
  const int code = system_failure_code();
  return code != 0 ? code : ERROR_NO_SYSTEM_CODE;
}
