// Row buffers of the writers' image operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Allocates a row buffer of `size` bytes (at least one). A failure ends the
// program with error 101, "Not enough memory available!".
uint8_t* allocate_row_buffer(size_t size);

// Releases a row buffer without touching errno, so that the code of a
// failed write survives to the driver's message.
void release_row_buffer(void* buffer);

// Two row buffers in turn, for the coders that send a row equal to the one
// before as what they sent for that one: each row is fetched into
// `rows[current]`; after a row that differed, `current` turns, so that the
// next row is compared with it (an equal one is simply overwritten).
struct RowPair {
  uint8_t* rows[2];
  unsigned current;
};

RowPair allocate_row_pair(size_t size);
void release_row_pair(const RowPair& pair);

// Whether row y, fetched into the current buffer, equals the row before it.
inline bool repeats_row_before(const RowPair& pair, size_t length, uint16_t y) {
  return y > 0 && memcmp(pair.rows[0], pair.rows[1], length) == 0;
}
