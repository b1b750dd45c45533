#include "converter/fatal_error.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "converter/terminal_names.h"

namespace {
FILE* watched_input = nullptr;
FILE* watched_output = nullptr;
}  // namespace

void fatal_error_watch_streams(FILE* input, FILE* output) {
  watched_input = input;
  watched_output = output;
}

// The error line goes out and the output file is closed before standard
// output is flushed: a failing standard output can neither hide the one
// nor cut the other short.
void fatal_error(int code, const char* message, const char* name) {
  fprintf(stderr, "Error #%d: %s%s\n", code, message, name_for_stream(name, stderr).c_str());
  if (watched_output != nullptr) fclose(watched_output);
  if (watched_input != nullptr) fclose(watched_input);
  watched_input = watched_output = nullptr;
  fflush(stdout);
  exit(1);
}

int system_code_or_102() { return errno != 0 ? errno : ERROR_NO_SYSTEM_CODE; }
