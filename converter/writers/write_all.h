// The writers' one way of writing: all of a block, or failure.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes `count` bytes. Returns 1, or 0 with errno holding the failing
// write's code; release_row_buffer (row_buffer.h) leaves that code alone.
inline int write_all(const void* bytes, size_t count, FILE* out) { return fwrite(bytes, 1, count, out) == count; }
