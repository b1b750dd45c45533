// GIF: exact small files, sub-block packing, truncated pictures.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/format_decoders.h"
#include "tests/support/writer_runner.h"

namespace {

// The code stream of a GIF file written by the converter, sub-blocks joined.
// Checks that every sub-block but the last holds 255 bytes.
Bytes code_stream(const Bytes& gif, size_t& after_terminator) {
  Bytes stream;
  size_t at = 30;  // after the minimum code size byte
  while (at < gif.size() && gif[at] != 0) {
    const size_t n = gif[at];
    stream.insert(stream.end(), gif.begin() + static_cast<long>(at + 1), gif.begin() + static_cast<long>(at + 1 + n));
    at += 1 + n;
    if (at < gif.size() && gif[at] != 0) {
      EXPECT_EQ(n, 255u) << "short sub-block before the last";
    }
  }
  after_terminator = at + 1;
  return stream;
}

TEST(GifFile, OnePixelExactly) {
  const Bytes art = art_file(1, 1, hex("80 00"));
  WriterRun run = run_writer(FORMAT_GIF, art);
  ASSERT_EQ(run.trailer_result, 1);
  EXPECT_EQ(to_hex(run.output),
            "47 49 46 38 37 61 01 00 01 00 80 00 00 00 00 00 FF FF FF "
            "2C 00 00 00 00 01 00 01 00 00 02 02 4C 01 00 3B");
  WriterRun reverse = run_writer(FORMAT_GIF, art, true);
  EXPECT_EQ(to_hex(Bytes(reverse.output.begin() + 30, reverse.output.end())), "02 44 01 00 3B");
}

TEST(GifFile, EmptyPicture) {
  WriterRun run = run_writer(FORMAT_GIF, art_file(10, 0, {}));
  ASSERT_EQ(run.trailer_result, 1);
  ASSERT_EQ(run.output.size(), 32u);
  EXPECT_EQ(to_hex(Bytes(run.output.begin() + 29, run.output.end())), "02 00 3B");
}

TEST(GifFile, BitsBeyondTheWidthNeverReachTheFile) {
  // Width 10, odd filler: only the top two bits of each second byte count.
  WriterRun a = run_writer(FORMAT_GIF, art_file(10, 2, hex("A5 C0 3C 40")));
  WriterRun b = run_writer(FORMAT_GIF, art_file(10, 2, hex("A5 FF 3C 7F")));
  ASSERT_EQ(a.trailer_result, 1);
  EXPECT_EQ(a.output, b.output);
}

TEST(GifFile, SubBlocksAroundTheirSize) {
  // Pictures 1 pixel wide of noise, grown a row at a time until their code
  // streams have been exactly 255 bytes and just over. (A stream of 256 bytes
  // cannot occur: the bit count after k codes is the same for every picture,
  // and with 10-bit codes it steps from 255 bytes straight to 257.)
  bool saw_255 = false, saw_257 = false;
  for (unsigned seed = 1; seed <= 8 && !(saw_255 && saw_257); ++seed) {
    std::mt19937 random(seed);
    Bytes noise;
    for (int y = 0; y < 3000; ++y) noise.insert(noise.end(), {static_cast<uint8_t>(random() & 0x80), 0});
    for (uint16_t height = 1000; height < 3000 && !(saw_255 && saw_257); ++height) {
      const Bytes data(noise.begin(), noise.begin() + 2 * height);
      WriterRun run = run_writer(FORMAT_GIF, art_file(1, height, data));
      ASSERT_EQ(run.trailer_result, 1);
      size_t end = 0;
      const Bytes stream = code_stream(run.output, end);
      ASSERT_EQ(end + 1, run.output.size());
      EXPECT_EQ(run.output.back(), 0x3B);
      if (stream.size() == 255) {
        saw_255 = true;
        EXPECT_EQ(run.output[30], 0xFF);
        EXPECT_EQ(run.output[30 + 256], 0x00);  // the terminator follows the full sub-block at once
      }
      if (stream.size() == 257) {
        saw_257 = true;
        EXPECT_EQ(to_hex(Bytes(run.output.begin() + 30 + 256, run.output.end())),
                  to_hex({0x02, stream[255], stream[256], 0x00, 0x3B}));
      }
      LzwDecoded decoded = lzw_decode(stream, 2);
      ASSERT_EQ(decoded.error, "");
      ASSERT_EQ(decoded.pixels.size(), height);
      if (stream.size() > 300) break;
    }
  }
  EXPECT_TRUE(saw_255);
  EXPECT_TRUE(saw_257);
}

TEST(GifFile, TruncatedPictureStaysDecodableButFails) {
  // Width 8, three rows declared, two present: the image stage fails after
  // finishing the code stream and writing the terminator.
  WriterRun run = run_writer(FORMAT_GIF, art_file(8, 3, hex("0F 00 F0 00")));
  EXPECT_EQ(run.image_result, 0);
  ASSERT_FALSE(run.output.empty());
  EXPECT_EQ(run.output.back(), 0x00);
  size_t end = 0;
  LzwDecoded decoded = lzw_decode(code_stream(run.output, end), 2);
  EXPECT_EQ(end, run.output.size());
  ASSERT_EQ(decoded.error, "");
  const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  EXPECT_TRUE(decoded.pixels == expected);
}

}  // namespace
