// Row buffers of the writers' image operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Allocates a row buffer of `size` bytes (at least one), released with
// free. Null when there is no memory, noted as the stage's failure: the
// image operation then returns 0.
uint8_t* allocate_row_buffer(size_t size);

// Two row buffers in turn, for the coders that send a row equal to the one
// before as what they sent for that one: each row is fetched into
// `rows[current]`; after a row that differed, `current` turns, so that the
// next row is compared with it (an equal one is simply overwritten).
struct RowPair {
  uint8_t* rows[2];
  unsigned current;
};

RowPair allocate_row_pair(size_t size);
inline bool row_pair_allocated(const RowPair& pair) { return pair.rows[0] != nullptr && pair.rows[1] != nullptr; }
void release_row_pair(const RowPair& pair);

// Whether row y, fetched into the current buffer, equals the row before it.
inline bool repeats_row_before(const RowPair& pair, size_t length, uint16_t y) {
  return y > 0 && memcmp(pair.rows[0], pair.rows[1], length) == 0;
}
