#include "icons/icon_export.h"

#include <cerrno>

#include "converter/art_source.h"
#include "host/failure_code.h"
#include "printmaster/icon_picture.h"

namespace {

struct IconWriting {
  const uint8_t* record;
  FILE* scratch;
  OutputFile* out;
};

// The icon's ART in the scratch stream, which is left at its first row.
bool put_art(void* context, WriterFailure& failure) {
  const IconWriting& writing = *static_cast<IconWriting*>(context);
  uint8_t art[ICON_ART_SIZE];
  icon_art(writing.record, art);
  rewind(writing.scratch);
  errno = 0;
  if (fwrite(art, 1, sizeof art, writing.scratch) == sizeof art && fflush(writing.scratch) == 0 &&
      fseek(writing.scratch, static_cast<long>(ART_HEADER_SIZE), SEEK_SET) == 0)
    return true;
  failure = WriterFailure{Stage::Image, FailureKind::Read, system_failure_code()};
  return false;
}

int finish_output(void* context) { return output_file_finish(*static_cast<IconWriting*>(context)->out); }

}  // namespace

bool write_icon_picture(const uint8_t* record, const PictureChoice& choice, FILE* scratch, OutputFile& out,
                        WriterFailure& failure) {
  IconWriting writing{record, scratch, &out};
  const WriterJob job{
      &format_entry(choice.format),
      PictureShape(PictureSize(ICON_ART_WIDTH, ICON_ART_HEIGHT), PictureDensity(choice.x_density, choice.y_density)),
      art_image_rows(choice.reverse_video),
      scratch,
      out.stream,
      put_art,
      finish_output,
      &writing};
  return run_writer(job, failure);
}
