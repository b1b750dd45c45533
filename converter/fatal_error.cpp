#include "converter/fatal_error.h"

#include <cerrno>
#include <cstdlib>

namespace {
FILE* watched_input = nullptr;
FILE* watched_output = nullptr;
}  // namespace

void fatal_error_watch_streams(FILE* input, FILE* output) {
  watched_input = input;
  watched_output = output;
}

void fatal_error(int code, const char* message, const char* name) {
  fflush(stdout);  // keep the summary lines ahead of the error on a shared terminal
  fprintf(stderr, "Error #%d: %s%s\n", code, message, name);
  if (watched_output != nullptr) fclose(watched_output);
  if (watched_input != nullptr) fclose(watched_input);
  watched_input = watched_output = nullptr;
  exit(1);
}

int system_code_or_102() { return errno != 0 ? errno : ERROR_NO_SYSTEM_CODE; }
