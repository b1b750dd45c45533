// The writers' one way of writing: all of a block, or failure.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes `count` bytes. Returns 1, or 0 with errno holding the failing
// write's code; release_row_buffer (row_buffer.h) leaves that code alone.
// The stream's error flag is asked too: glibc's fwrite reports a whole
// block written when a write that bypassed the buffer failed and the rest
// went into the buffer, and any earlier failure stays a failure.
inline int write_all(const void* bytes, size_t count, FILE* out) {
  return fwrite(bytes, 1, count, out) == count && !ferror(out);
}
