// The one driver of every writer: its stages in order, the hook between
// the header and the image, the close, and the failure each reports.
#include <gtest/gtest.h>

#include <type_traits>

#include "converter/art_source.h"
#include "converter/writer_run.h"
#include "tests/support/test_files.h"

// The shape's parts cannot change places, nor come as bare numbers.
static_assert(std::is_constructible<PictureShape, PictureSize, PictureDensity>::value, "size, then density");
static_assert(!std::is_constructible<PictureShape, PictureDensity, PictureSize>::value, "a density for the size");
static_assert(!std::is_convertible<PictureDensity, PictureSize>::value, "a density taken as a size");
static_assert(!std::is_constructible<PictureShape, uint16_t, uint16_t, uint16_t, uint16_t>::value, "four numbers");

namespace {

// What the hooks saw, and what they answer.
struct HookLog {
  bool hook_refuses = false;
  int close_code = 0;
  int hooks = 0;
  int closes = 0;
  long header_end = -1;  // where the output stood when the hook ran
  FILE* out = nullptr;
};

bool after_header(void* context, WriterFailure& failure) {
  HookLog& run = *static_cast<HookLog*>(context);
  ++run.hooks;
  run.header_end = ftell(run.out);
  if (run.hook_refuses) failure = WriterFailure{Stage::Image, FailureKind::Read, 5};
  return !run.hook_refuses;
}

int close_logged(void* context) {
  HookLog& run = *static_cast<HookLog*>(context);
  ++run.closes;
  return run.close_code;
}

struct Outcome {
  bool ok;
  WriterFailure failure;
  HookLog run;
};

// An 8 by 2 TIFF from `stored_rows` (2 bytes a row as an ART file holds
// them: a byte and its filler).
Outcome write_tiff(const Bytes& stored_rows, HookLog run) {
  FILE* in = tmpfile();
  FILE* out = tmpfile();
  EXPECT_TRUE(in != nullptr && out != nullptr);
  fwrite(stored_rows.data(), 1, stored_rows.size(), in);
  rewind(in);
  run.out = out;
  const WriterJob job{&format_entry(FORMAT_TIFF),
                      PictureShape(PictureSize(8, 2), PictureDensity(72, 72)),
                      art_image_rows(false),
                      in,
                      out,
                      after_header,
                      close_logged,
                      &run};
  Outcome outcome{false, {}, {}};
  outcome.ok = run_writer(job, outcome.failure);
  outcome.run = run;
  fclose(in);
  fclose(out);
  return outcome;
}

}  // namespace

TEST(RunWriter, StagesHookAndCloseEachTellTheirFailure) {
  const Bytes whole = hex("00 5A FF 5A"), cut = hex("00 5A");
  const struct {
    const char* what;
    Bytes rows;
    bool hook_refuses;
    int close_code;
    bool ok;
    Stage stage;
    FailureKind kind;
    int code;
    int closes;
  } cases[] = {
      {"whole", whole, false, 0, true, Stage::Header, FailureKind::None, 0, 1},
      {"rows cut short", cut, false, 0, false, Stage::Image, FailureKind::Read, 0, 0},
      {"hook refuses", whole, true, 0, false, Stage::Image, FailureKind::Read, 5, 0},
      {"close fails", whole, false, 28, false, Stage::Trailer, FailureKind::Write, 28, 1},
  };
  for (const auto& c : cases) {
    HookLog run;
    run.hook_refuses = c.hook_refuses;
    run.close_code = c.close_code;
    const Outcome o = write_tiff(c.rows, run);
    EXPECT_EQ(o.ok, c.ok) << c.what;
    EXPECT_EQ(o.run.hooks, 1) << c.what;
    EXPECT_GT(o.run.header_end, 0) << c.what << ": the hook runs after the header";
    EXPECT_EQ(o.run.closes, c.closes) << c.what << ": a failed run leaves the output open";
    if (c.ok) continue;
    EXPECT_EQ(o.failure.stage, c.stage) << c.what;
    EXPECT_EQ(o.failure.kind, c.kind) << c.what;
    EXPECT_EQ(o.failure.code, c.code) << c.what;
  }
}
