// Row buffers of the writers' image operations.
#pragma once

#include <cstddef>
#include <cstdint>

// Allocates a row buffer of `size` bytes (at least one). A failure ends the
// program with error 101, "Not enough memory available!".
uint8_t* allocate_row_buffer(size_t size);

// Releases a row buffer without touching errno, so that the code of a
// failed write survives to the driver's message.
void release_row_buffer(void* buffer);
