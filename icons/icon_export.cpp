#include "icons/icon_export.h"

#include <cerrno>

#include "converter/art_source.h"
#include "converter/format_table.h"
#include "converter/writers/write_all.h"
#include "host/failure_code.h"
#include "printmaster/icon_picture.h"

namespace {

// The icon's ART in the scratch stream, which is left at its first row.
bool put_art(const uint8_t* record, FILE* scratch) {
  uint8_t art[ICON_ART_SIZE];
  icon_art(record, art);
  rewind(scratch);
  errno = 0;
  return fwrite(art, 1, sizeof art, scratch) == sizeof art && fflush(scratch) == 0 &&
         fseek(scratch, static_cast<long>(ART_HEADER_SIZE), SEEK_SET) == 0;
}

}  // namespace

bool write_icon_picture(const uint8_t* record, const PictureChoice& choice, FILE* scratch, FILE* out,
                        IconPictureFailure& failure) {
  const FormatWriter& writer = format_entry(choice.format).writer;
  const uint16_t w = ICON_ART_WIDTH, h = ICON_ART_HEIGHT, x = choice.x_density, y = choice.y_density;
  // A stage that returned 0, or noted a failure all the same, failed.
  const auto stage_ok = [&failure](int result, Stage stage) {
    if (result != 0 && stage_failure.kind == FailureKind::None) return true;
    failure.stage = stage;
    failure.no_memory = stage_failure.kind == FailureKind::NoMemory;
    failure.code = stage_failure.code;
    return false;
  };
  stage_failure_clear();
  if (!stage_ok(writer.header(w, h, x, y, out), Stage::Header)) return false;
  if (!put_art(record, scratch)) {
    failure.stage = Stage::Image;
    failure.no_memory = false;
    failure.code = system_failure_code();
    return false;
  }
  stage_failure_clear();
  if (!stage_ok(writer.image(w, h, x, y, ART_EVEN_PADDED_ROWS, choice.reverse_video, ART_INVERT_INPUT, scratch, out),
                Stage::Image))
    return false;
  stage_failure_clear();
  return stage_ok(writer.trailer(w, h, x, y, out), Stage::Trailer);
}
