// The writers' one way of writing a block: all of it, or failure.
#pragma once

#include <cstddef>
#include <cstdio>

inline bool write_all(const void* bytes, size_t count, FILE* out) { return fwrite(bytes, 1, count, out) == count; }
