// The PNG writer: its chunks byte for byte, its rows inflated again, IDAT
// chunks of at most 64 KB, and a picture that ends early.
#include <gtest/gtest.h>
#include <zlib.h>

#include "converter/writers/png_writer.h"
#include "tests/support/writer_runner.h"

namespace {

// One PNG chunk taken apart: data holds neither the length, the type nor the CRC, and crc_ok tells
// whether the stored CRC matched the one computed here.
struct Chunk {
  std::string type;
  Bytes data;
  bool crc_ok;
};

// The chunks after the signature, each with its CRC checked.
std::vector<Chunk> chunks_of(const Bytes& file) {
  std::vector<Chunk> chunks;
  const auto be32 = [&](size_t at) {
    // Each byte is widened before its shift, since a promoted int would overflow at 80 or more
    // moved up by 24.
    return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
  };
  // The signature takes 8 bytes and a chunk without data 12 (length, type, CRC), so the loop still
  // reads an empty IEND at the very end.
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = be32(at);
    // A length that runs past the file ends the list, so a cut chunk is missing from the result
    // and nothing is read beyond the end.
    if (at + 12 + length > file.size()) break;
    Chunk c{std::string(file.begin() + static_cast<long>(at + 4), file.begin() + static_cast<long>(at + 8)),
            Bytes(file.begin() + static_cast<long>(at + 8), file.begin() + static_cast<long>(at + 8 + length)), false};
    // The CRC covers the type and the data but not the length field, hence the start at 4 and the
    // 4 added bytes.
    c.crc_ok = crc32(0L, file.data() + at + 4, static_cast<uInt>(4 + length)) == be32(at + 8 + length);
    chunks.push_back(c);
    at += 12 + length;
  }
  return chunks;
}

// The image data of all IDAT chunks, inflated: the filter byte and row of
// every line. `ends_exactly` tells whether the zlib stream ended with the
// last IDAT byte: nothing may follow it.
Bytes inflated_lines(const std::vector<Chunk>& chunks, size_t expected_size, bool* ends_exactly = nullptr) {
  // The spare byte lets a stream with too many lines come out longer than expected instead of
  // being cut to the right size.
  Bytes compressed, lines(expected_size + 1);
  // The IDAT chunks carry one zlib stream between them, so they are joined before inflating.
  for (const Chunk& c : chunks)
    if (c.type == "IDAT") compressed.insert(compressed.end(), c.data.begin(), c.data.end());
  z_stream z = {};
  inflateInit(&z);
  z.next_in = compressed.data();
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = lines.data();
  z.avail_out = static_cast<uInt>(lines.size());
  const int result = inflate(&z, Z_FINISH);
  if (ends_exactly != nullptr) *ends_exactly = result == Z_STREAM_END && z.avail_in == 0;
  // Z_BUF_ERROR is kept because a stream without its end still yields the lines inflated so far;
  // after other errors the result is empty.
  lines.resize(result == Z_STREAM_END || result == Z_BUF_ERROR ? z.total_out : 0);
  inflateEnd(&z);
  return lines;
}

TEST(PngFile, ChunksOfASmallPicture) {
  // Ten pixels fill two bytes with six bits to spare, which come out as 0 either way: 00 3F gives
  // 00 00, or FF C0 when reversed.
  const Bytes art = art_file(10, 2, hex("00 3F FF FF"));
  const struct {
    bool reverse;
    uint16_t x, y;
    const char* phys;
    const char* lines;
    size_t idat_length;
  } cases[] = {
      {false, 72, 72, "00 00 0B 13 00 00 0B 13 01", "00 00 00 00 FF C0", 14},
      {true, 300, 150, "00 00 2E 23 00 00 17 12 01", "00 FF C0 00 00 00", 14},
  };
  for (const auto& c : cases) {
    WriterRun run = run_writer(FORMAT_PNG, art, c.reverse, c.x, c.y);
    ASSERT_EQ(run.trailer_result, 1);
    EXPECT_EQ(to_hex(Bytes(run.output.begin(), run.output.begin() + 33)),
              "89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 0A 00 00 00 02 01 00 00 00 00 49 1A 70 7D");
    const std::vector<Chunk> chunks = chunks_of(run.output);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[1].type, "pHYs");
    EXPECT_EQ(to_hex(chunks[1].data), c.phys);
    EXPECT_EQ(chunks[2].type, "IDAT");
    EXPECT_EQ(chunks[2].data.size(), c.idat_length);  // the zlib stream and nothing behind it
    // The signature, then IHDR (12 + 13), pHYs (12 + 9), IDAT and an empty IEND.
    EXPECT_EQ(run.output.size(), 8u + 25 + 21 + 12 + c.idat_length + 12);
    bool ends_exactly = false;
    EXPECT_EQ(to_hex(inflated_lines(chunks, 6, &ends_exactly)), c.lines);
    EXPECT_TRUE(ends_exactly);
    for (const Chunk& chunk : chunks) EXPECT_TRUE(chunk.crc_ok) << chunk.type;
    EXPECT_EQ(to_hex(Bytes(run.output.end() - 12, run.output.end())), "00 00 00 00 49 45 4E 44 AE 42 60 82");
  }
}

// An inch is 0.0254 m and the result is rounded to nearest: 72 / 0.0254 = 2834.6 gives 2835, 1 /
// 0.0254 = 39.4 gives 39.
TEST(PngFile, DensityInPixelsPerMetre) {
  const struct {
    uint16_t ppi;
    uint32_t ppm;
  } cases[] = {{72, 2835}, {300, 11811}, {150, 5906}, {1, 39}, {65535, 2580118}};
  for (const auto& c : cases) EXPECT_EQ(png_pixels_per_metre(c.ppi), c.ppm) << c.ppi;
}

TEST(PngFile, LargePictureInChunksOfAtMost64KB) {
  const Picture noise = random_picture(4000, 500, 7);
  WriterRun run = run_writer(FORMAT_PNG, make_art(noise));
  ASSERT_EQ(run.trailer_result, 1);
  const std::vector<Chunk> chunks = chunks_of(run.output);
  size_t idat = 0;
  // Chunks 0 and 1 are IHDR and pHYs and the last is IEND, so those between must all be IDAT.
  for (size_t i = 2; i + 1 < chunks.size(); ++i) {
    ASSERT_EQ(chunks[i].type, "IDAT");
    EXPECT_TRUE(chunks[i].crc_ok);
    EXPECT_LE(chunks[i].data.size(), 65536u);
    if (i + 2 < chunks.size()) {
      EXPECT_EQ(chunks[i].data.size(), 65536u);  // only the last is short
    }
    ++idat;
  }
  EXPECT_GE(idat, 4u);
  bool ends_exactly = false;
  const Bytes lines = inflated_lines(chunks, 501u * 500u, &ends_exactly);
  EXPECT_TRUE(ends_exactly);
  ASSERT_EQ(lines.size(), 501u * 500u);
  for (int y = 0; y < 500; ++y) {
    ASSERT_EQ(lines[static_cast<size_t>(y) * 501], 0) << y;
    // A step of 37, odd, visits every bit position within a byte; a set pixel of the picture is a
    // 0 bit in the file.
    for (int x = 0; x < 4000; x += 37)
      ASSERT_EQ((lines[static_cast<size_t>(y) * 501 + 1 + static_cast<size_t>(x) / 8] >> (7 - x % 8) & 1) == 0,
                noise.at(x, y));
  }
}

TEST(PngFile, TruncatedPictureFailsTheImageButKeepsItsRows) {
  // Three rows need six bytes and only five are there: the two whole rows come out, the half row
  // does not.
  WriterRun run = run_writer(FORMAT_PNG, art_file(16, 3, hex("00 FF F0 0F 12")));
  EXPECT_EQ(run.header_result, 1);
  EXPECT_EQ(run.image_result, 0);
  EXPECT_EQ(to_hex(inflated_lines(chunks_of(run.output), 9)), "00 00 FF 00 F0 0F");
}

}  // namespace
