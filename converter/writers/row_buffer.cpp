#include "converter/writers/row_buffer.h"

#include <cerrno>
#include <cstdlib>

#include "converter/fatal_error.h"

uint8_t* allocate_row_buffer(size_t size) {
  void* buffer = malloc(size > 0 ? size : 1);
  if (buffer == nullptr) fatal_error(ERROR_NO_MEMORY, Cause::NoMemory, "");
  return static_cast<uint8_t*>(buffer);
}

void release_row_buffer(void* buffer) {
  const int code = errno;
  free(buffer);
  errno = code;
}

RowPair allocate_row_pair(size_t size) { return {{allocate_row_buffer(size), allocate_row_buffer(size)}, 0}; }

void release_row_pair(const RowPair& pair) {
  release_row_buffer(pair.rows[0]);
  release_row_buffer(pair.rows[1]);
}
