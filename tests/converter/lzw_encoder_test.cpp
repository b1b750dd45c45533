// The LZW encoder: exact bytes of small streams, bad arguments, and round
// trips through an independent decoder across every width change and reset.
#include <gtest/gtest.h>

#include <random>

#include "converter/writers/lzw_encoder.h"
#include "tests/support/format_decoders.h"
#include "tests/support/test_files.h"

namespace {

// The encoder's two functions take no context, so the stream lives here.
const std::vector<int>* pixels_in = nullptr;
size_t next_index = 0;
Bytes bytes_out;
int pixel_calls = 0;

int16_t next_pixel() {
  ++pixel_calls;
  if (next_index >= pixels_in->size()) return -1;
  return static_cast<int16_t>((*pixels_in)[next_index++]);
}

void put_byte(uint16_t byte) {
  EXPECT_EQ(byte >> 8, 0);
  bytes_out.push_back(static_cast<uint8_t>(byte));
}

Bytes encode(const std::vector<int>& pixels, int16_t min_code_size = 2, int16_t* result = nullptr) {
  pixels_in = &pixels;
  next_index = 0;
  bytes_out.clear();
  pixel_calls = 0;
  int16_t r = lzw_encode(min_code_size, next_pixel, put_byte);
  if (result != nullptr)
    *result = r;
  else
    EXPECT_EQ(r, 0);
  return bytes_out;
}

TEST(LzwEncoder, SmallStreamsExactly) {
  const struct {
    std::vector<int> pixels;
    const char* bytes;
  } cases[] = {
      {{}, ""},
      {{1}, "4C 01"},
      {{0}, "44 01"},
      {{1, 1}, "4C 0A"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_hex(encode(c.pixels)), c.bytes);
}

TEST(LzwEncoder, EmptyStreamCallsTheSourceOnce) {
  encode({});
  EXPECT_EQ(pixel_calls, 1);
  EXPECT_TRUE(bytes_out.empty());
}

TEST(LzwEncoder, BadCodeSizesCallNothing) {
  for (int16_t size : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{9}, int16_t{12}}) {
    int16_t result = 0;
    Bytes out = encode({1, 0, 1}, size, &result);
    EXPECT_EQ(result, LZW_BAD_CODE_SIZE) << size;
    EXPECT_EQ(pixel_calls, 0) << size;
    EXPECT_TRUE(out.empty()) << size;
  }
}

void expect_round_trip(const std::vector<int>& pixels, int min_code_size, int min_clears = 1) {
  LzwDecoded decoded = lzw_decode(encode(pixels, static_cast<int16_t>(min_code_size)), min_code_size);
  ASSERT_EQ(decoded.error, "") << pixels.size() << " pixels";
  EXPECT_TRUE(decoded.ended);
  EXPECT_GE(decoded.clear_codes, min_clears);
  ASSERT_EQ(decoded.pixels.size(), pixels.size());
  EXPECT_TRUE(decoded.pixels == pixels) << pixels.size() << " pixels";
}

std::vector<int> random_pixels(size_t count, unsigned seed, int values = 2) {
  std::mt19937 random(seed);
  std::vector<int> pixels(count);
  for (int& p : pixels) p = static_cast<int>(random() % static_cast<unsigned>(values));
  return pixels;
}

TEST(LzwEncoder, EveryPrefixOfAStreamRoundTrips) {
  // Every length up to 6000 pixels: the stream ends once right after each
  // width change and once right before it (last added code 2^w - 1).
  const std::vector<int> all = random_pixels(6000, 7);
  for (size_t n = 1; n <= all.size(); ++n) {
    std::vector<int> prefix(all.begin(), all.begin() + static_cast<long>(n));
    expect_round_trip(prefix, 2);
    if (HasFailure()) return;
  }
}

TEST(LzwEncoder, TableFullResetsRoundTrip) {
  // Random pixels fill the 4096 codes every few tens of thousands of pixels.
  expect_round_trip(random_pixels(400000, 11), 2, 8);
  expect_round_trip(random_pixels(200000, 12, 4), 2, 8);
  expect_round_trip(std::vector<int>(3000000, 1), 2, 1);
  std::vector<int> stripes;
  for (int i = 0; i < 300000; ++i) stripes.push_back((i / 37) % 2);
  expect_round_trip(stripes, 2);
}

TEST(LzwEncoder, NoiseAndRunsInTurnRoundTrip) {
  // Each table's stretch picks its way of stepping from the one before:
  // noise and runs in turn make it change ways, mid-string, again and again.
  for (int values : {2, 4}) {
    std::vector<int> pixels;
    for (unsigned part = 0; part < 6; ++part) {
      const std::vector<int> noise = random_pixels(120000, 20 + part, values);
      pixels.insert(pixels.end(), noise.begin(), noise.end());
      for (int i = 0; i < 400000; ++i) pixels.push_back((i / (5 + static_cast<int>(part))) % values);
    }
    expect_round_trip(pixels, 2, 12);
  }
}

TEST(LzwEncoder, OtherCodeSizesRoundTrip) {
  for (int size = 2; size <= 8; ++size) expect_round_trip(random_pixels(50000, 3, 1 << size), size);
}

}  // namespace
