// A write that fails once while the next ones succeed (a disk briefly full,
// a network file system): every writer must notice it, in the stage of that
// write. A file-size limit cannot show this, since there every later write
// fails too. The writers write to a memory stream on which exactly the
// n-th write fails, for every n: with a buffer of two bytes, so that each of
// a writer's writes (a GIF sub-block, a WPG repeat packet) goes out as one
// write of its own, and of 16, so that a failure also comes from a flush.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "converter/art_source.h"
#include "converter/conversion_run.h"
#include "converter/format_table.h"
#include "converter/writers/write_all.h"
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
  int results[3] = {0, 0, 0};         // header, image, trailer
  long writes_after[3] = {0, 0, 0};   // the write count once each stage is done
  StageFailure failures[3];           // what each stage noted
  bool closed_after_failure = false;  // only the close failed
};

// A stage's result and what it noted, the stage failure record cleared
// before it as the driver clears it.
template <typename Operation>
int run_stage(Operation operation, StageFailure& noted) {
  stage_failure_clear();
  const int result = operation();
  noted = stage_failure;
  return result;
}

// Runs the three stages as the converter does, the close counted as the
// trailer's, on a stream with a buffer of 2 or 16 bytes.
Stages run_flaky(OutputFormat format, const Bytes& art, bool reverse, bool buffered, FlakyFile& file) {
  ArtHeader header;
  memcpy(header.bytes, art.data(), ART_HEADER_SIZE);
  const uint16_t w = art_width(header), h = art_height(header);
  FILE* in = fmemopen(const_cast<uint8_t*>(art.data() + ART_HEADER_SIZE), art.size() - ART_HEADER_SIZE, "rb");
  cookie_io_functions_t functions = {nullptr, flaky_write, flaky_seek, nullptr};
  FILE* out = fopencookie(&file, "wb", functions);
  // Two bytes, not none or one: glibc's stdio, after a failed write on
  // such a stream (and on one of 8 bytes), writes past its buffer.
  char buffer[16];
  setvbuf(out, buffer, _IOFBF, buffered ? sizeof buffer : 2);
  const FormatWriter& writer = format_entry(format).writer;
  const PictureShape picture(PictureSize(w, h), PictureDensity(72, 72));
  Stages s;
  s.results[0] = run_stage([&] { return writer.header(picture, out); }, s.failures[0]);
  s.writes_after[0] = file.writes;
  if (s.results[0])
    s.results[1] = run_stage([&] { return writer.image(picture, art_image_rows(reverse), in, out); }, s.failures[1]);
  s.writes_after[1] = file.writes;
  if (s.results[1]) s.results[2] = run_stage([&] { return writer.trailer(picture, out); }, s.failures[2]);
  if (fclose(out) != 0 && s.results[2] == 1) {
    s.results[2] = 0;
    s.closed_after_failure = true;
  }
  s.writes_after[2] = file.writes;
  fclose(in);
  return s;
}

TEST(OneShotWriteFailure, EveryWriteOfEveryWriterIsChecked) {
  const Bytes pictures[] = {make_art(shapes_picture(203, 150)), make_art(random_picture(77, 9, 5))};
  for (OutputFormat format : {FORMAT_WPG, FORMAT_TIFF, FORMAT_BIT, FORMAT_RLE, FORMAT_IMG, FORMAT_GIF, FORMAT_PCX,
                              FORMAT_PNG, FORMAT_SVG, FORMAT_SVG_CURVES})
    for (const Bytes& art : pictures)
      for (bool reverse : {false, true}) {
        for (bool buffered : {false, true}) {
          FlakyFile good;
          const Stages expected = run_flaky(format, art, reverse, buffered, good);
          ASSERT_EQ(expected.results[2], 1) << format;
          ASSERT_GT(good.writes, 1) << format;
          for (long n = 1; n <= good.writes; ++n) {
            FlakyFile file;
            file.fail_at = n;
            const Stages s = run_flaky(format, art, reverse, buffered, file);
            const int stage = n <= expected.writes_after[0] ? 0 : n <= expected.writes_after[1] ? 1 : 2;
            for (int earlier = 0; earlier < stage; ++earlier) ASSERT_EQ(s.results[earlier], 1) << format << " " << n;
            ASSERT_EQ(s.results[stage], 0)
                << "format " << format << " reverse " << reverse << " buffered " << buffered << ": write " << n
                << " of " << good.writes << " failed, stage " << stage << " went on";
            // The stage tells why, unless only the close (the driver's) found it.
            if (!s.closed_after_failure) {
              ASSERT_EQ(s.failures[stage].kind, FailureKind::Write) << format << " " << n;
              ASSERT_EQ(s.failures[stage].code, ENOSPC) << format << " " << n;
            }
          }
        }
      }
}

// A failure that only the close reports (a network file system that
// writes at close) is the trailer's error, never success; so is a write of
// the last buffered bytes that fails at the close.
TEST(OneShotWriteFailure, CloseThatFailsIsTheTrailersError) {
  const struct {
    bool close_fails;
    long fail_at;
    int code;
  } cases[] = {{true, -1, EIO}, {false, 1, ENOSPC}, {false, -1, 0}};
  for (const auto& c : cases) {
    FlakyFile file;
    file.fail_at = c.fail_at;
    cookie_io_functions_t functions = {nullptr, flaky_write, flaky_seek, nullptr};
    if (c.close_fails)
      functions.close = [](void*) {
        errno = EIO;
        return -1;
      };
    FILE* out = fopencookie(&file, "wb", functions);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fwrite("last bytes", 1, 10, out), 10u);  // still in the buffer
    EXPECT_EQ(close_output(out), c.code) << c.close_fails << " " << c.fail_at;
  }
}

}  // namespace
