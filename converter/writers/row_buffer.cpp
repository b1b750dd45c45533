/*
 * Allocates row buffers with malloc, singly or in pairs.
 */
#include "converter/writers/row_buffer.h"

#include <cstdlib>

#include "converter/writers/write_all.h"

uint8_t* allocate_row_buffer(size_t size) {
  // malloc(0) may return null, which would pass for failure.
  void* buffer = malloc(size > 0 ? size : 1);
  if (buffer == nullptr) note_no_memory();
  return static_cast<uint8_t*>(buffer);
}

RowPair allocate_row_pair(size_t size) { return {{allocate_row_buffer(size), allocate_row_buffer(size)}, 0}; }

void release_row_pair(const RowPair& pair) {
  // A pair may be half allocated; free ignores null.
  free(pair.rows[0]);
  free(pair.rows[1]);
}
