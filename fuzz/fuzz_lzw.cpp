// A pixel stream chosen by the fuzzer is LZW coded and decoded again by an
// independent decoder: the pixels must come back equal.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "converter/writers/lzw_encoder.h"
#include "tests/support/format_decoders.h"

namespace {

std::vector<int> pixels;
size_t next_index = 0;
Bytes stream;

int16_t next_pixel() { return next_index < pixels.size() ? static_cast<int16_t>(pixels[next_index++]) : -1; }
void put_byte(uint16_t byte) { stream.push_back(static_cast<uint8_t>(byte)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int min_code_size = 2 + data[0] % 7;
  // Runs make long strings: each byte after the first is a pixel, or with its
  // top bit set a run of the next value.
  pixels.clear();
  for (size_t i = 1; i < size; ++i) {
    const int value = data[i] & ((1 << min_code_size) - 1);
    const int count = (data[i] & 0x80) && min_code_size <= 6 ? 1 + (data[i] & 0x3F) * 8 : 1;
    pixels.insert(pixels.end(), static_cast<size_t>(count), value);
  }
  next_index = 0;
  stream.clear();
  if (lzw_encode(static_cast<int16_t>(min_code_size), next_pixel, put_byte) != 0) abort();
  if (pixels.empty()) {
    if (!stream.empty()) abort();
    return 0;
  }
  std::vector<int> decoded;
  if (!lzw_decode_stream(stream, min_code_size, decoded) || decoded != pixels) abort();
  return 0;
}
