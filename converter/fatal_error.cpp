#include "converter/fatal_error.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "converter/terminal_names.h"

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
  fprintf(stderr, "Error #%d: %s%s\n", code, message.c_str(), name_for_stream(name, stderr).c_str());
  close_watched(watched_output);
  close_watched(watched_input);
  watched_input = watched_output = nullptr;
  fflush(stdout);
  exit(1);
}

void fatal_error(int code, Cause cause, const std::string& name) {
  fatal_error(code, std::string(cause_text(cause)), name);
}

int failure_code() { return errno != 0 ? errno : ERROR_NO_SYSTEM_CODE; }
