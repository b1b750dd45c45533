// A write that fails once while the next ones succeed (a disk briefly full,
// a network file system): every writer must notice it, in the stage of that
// write. A file-size limit cannot show this, since there every later write
// fails too. The writers write to an unbuffered memory stream on which
// exactly the n-th write fails, for every n.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "converter/art_source.h"
#include "converter/format_table.h"
#include "tests/support/writer_runner.h"

namespace {

// A memory file that counts its writes and fails the one numbered `fail_at`.
struct FlakyFile {
  Bytes bytes;
  size_t at = 0;
  long writes = 0;
  long fail_at = -1;  // -1: none fails
};

ssize_t flaky_write(void* cookie, const char* data, size_t size) {
  FlakyFile& f = *static_cast<FlakyFile*>(cookie);
  if (++f.writes == f.fail_at) {
    errno = ENOSPC;
    return -1;
  }
  if (f.at + size > f.bytes.size()) f.bytes.resize(f.at + size);
  memcpy(f.bytes.data() + f.at, data, size);
  f.at += size;
  return static_cast<ssize_t>(size);
}

int flaky_seek(void* cookie, off64_t* offset, int whence) {
  FlakyFile& f = *static_cast<FlakyFile*>(cookie);
  const off64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off64_t>(f.at)
                                            : static_cast<off64_t>(f.bytes.size());
  if (base + *offset < 0) return -1;
  f.at = static_cast<size_t>(base + *offset);
  *offset = static_cast<off64_t>(f.at);
  return 0;
}

struct Stages {
  int results[3] = {0, 0, 0};        // header, image, trailer
  long writes_after[3] = {0, 0, 0};  // the write count once each stage is done
};

// Runs the three stages as the converter does, the close counted as the
// trailer's, on a stream with a buffer of 16 bytes, so that nearly every
// write of a writer reaches the file through a write of its own.
Stages run_flaky(OutputFormat format, const Bytes& art, bool reverse, FlakyFile& file) {
  ArtHeader header;
  memcpy(header.bytes, art.data(), ART_HEADER_SIZE);
  const uint16_t w = art_width(header), h = art_height(header);
  FILE* in = fmemopen(const_cast<uint8_t*>(art.data() + ART_HEADER_SIZE), art.size() - ART_HEADER_SIZE, "rb");
  cookie_io_functions_t functions = {nullptr, flaky_write, flaky_seek, nullptr};
  FILE* out = fopencookie(&file, "wb", functions);
  char buffer[16];
  setvbuf(out, buffer, _IOFBF, sizeof buffer);
  const FormatWriter& writer = format_writer(format);
  Stages s;
  s.results[0] = writer.header(w, h, 72, 72, out);
  s.writes_after[0] = file.writes;
  if (s.results[0]) s.results[1] = writer.image(w, h, 72, 72, 1, reverse, 1, in, out);
  s.writes_after[1] = file.writes;
  if (s.results[1]) s.results[2] = writer.trailer(w, h, 72, 72, out);
  if (fclose(out) != 0) s.results[2] = 0;
  s.writes_after[2] = file.writes;
  fclose(in);
  return s;
}

TEST(OneShotWriteFailure, EveryWriteOfEveryWriterIsChecked) {
  const Bytes pictures[] = {make_art(shapes_picture(203, 150)), make_art(random_picture(77, 9, 5))};
  for (OutputFormat format :
       {FORMAT_WPG, FORMAT_TIFF, FORMAT_BIT, FORMAT_RLE, FORMAT_IMG, FORMAT_GIF, FORMAT_PCX, FORMAT_PNG})
    for (const Bytes& art : pictures)
      for (bool reverse : {false, true}) {
        FlakyFile good;
        const Stages expected = run_flaky(format, art, reverse, good);
        ASSERT_EQ(expected.results[2], 1) << format;
        ASSERT_GT(good.writes, 1) << format;
        for (long n = 1; n <= good.writes; ++n) {
          FlakyFile file;
          file.fail_at = n;
          const Stages s = run_flaky(format, art, reverse, file);
          const int stage = n <= expected.writes_after[0] ? 0 : n <= expected.writes_after[1] ? 1 : 2;
          for (int earlier = 0; earlier < stage; ++earlier) ASSERT_EQ(s.results[earlier], 1) << format << " " << n;
          ASSERT_EQ(s.results[stage], 0) << "format " << format << " reverse " << reverse << ": write " << n << " of "
                                         << good.writes << " failed, stage " << stage << " went on";
        }
      }
}

}  // namespace
