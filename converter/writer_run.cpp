#include "converter/writer_run.h"

namespace {

// A stage that returned 0, or noted a failure all the same, failed.
bool stage_ok(int result, Stage stage, WriterFailure& failure) {
  if (result != 0 && stage_failure.kind == FailureKind::None) return true;
  failure.stage = stage;
  failure.kind = stage_failure.kind != FailureKind::None ? stage_failure.kind : FailureKind::Write;
  failure.code = stage_failure.code;
  return false;
}

}  // namespace

bool run_writer(const WriterJob& job, WriterFailure& failure) {
  const FormatWriter& writer = job.format->writer;
  stage_failure_clear();
  if (!stage_ok(writer.header(job.picture, job.out), Stage::Header, failure)) return false;
  if (job.after_header != nullptr && !job.after_header(job.context, failure)) return false;
  stage_failure_clear();
  if (!stage_ok(writer.image(job.picture, job.rows, job.in, job.out), Stage::Image, failure)) return false;
  stage_failure_clear();
  if (!stage_ok(writer.trailer(job.picture, job.out), Stage::Trailer, failure)) return false;
  const int code = job.close_output(job.context);
  if (code == 0) return true;
  failure = WriterFailure{Stage::Trailer, FailureKind::Write, code};
  return false;
}
