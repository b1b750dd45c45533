// A GIF LZW decoder written from the format description, for the tests:
// it reads codes least significant bit first, raises its width when its own
// next free code reaches 2^width, and stops adding when the table is full.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct LzwDecoded {
  std::vector<int> pixels;
  int clear_codes = 0;     // clear codes seen, the first included
  bool ended = false;      // the end code was read
  std::string error;       // empty when the stream is well formed
};

LzwDecoded lzw_decode(const Bytes& stream, int min_code_size);
