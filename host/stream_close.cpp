#include "host/stream_close.h"

#include <cerrno>

#include "host/failure_code.h"

namespace {

int code_or(int no_code) {
  const int code = system_failure_code();
  return code != 0 ? code : no_code;
}

}  // namespace

int stream_flush_code(FILE* stream, int no_code) {
  errno = 0;
  return fflush(stream) == 0 && !ferror(stream) ? 0 : code_or(no_code);
}

// A stream that failed is still closed: its handle is given back.
int stream_close_code(FILE* stream, int flush_code, int no_code) {
  errno = 0;
  const bool closed = fclose(stream) == 0;
  if (flush_code != 0) return flush_code;
  return closed ? 0 : code_or(no_code);
}

int stream_close(FILE* stream, int no_code) {
  return stream_close_code(stream, stream_flush_code(stream, no_code), no_code);
}
