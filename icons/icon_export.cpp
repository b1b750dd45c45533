#include "icons/icon_export.h"

#include <cerrno>

#include "converter/art_source.h"
#include "converter/format_table.h"
#include "icons/icon_picture.h"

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

bool write_icon_picture(const uint8_t* record, const PictureChoice& choice, FILE* scratch, FILE* out, Stage& failed) {
  const FormatWriter& writer = format_writer(choice.format);
  const uint16_t w = ICON_ART_WIDTH, h = ICON_ART_HEIGHT, x = choice.x_density, y = choice.y_density;
  failed = Stage::Header;
  errno = 0;
  if (!writer.header(w, h, x, y, out)) return false;
  failed = Stage::Image;
  if (!put_art(record, scratch)) return false;
  errno = 0;
  if (!writer.image(w, h, x, y, ART_EVEN_PADDED_ROWS, choice.reverse_video, ART_INVERT_INPUT, scratch, out))
    return false;
  failed = Stage::Trailer;
  errno = 0;
  return writer.trailer(w, h, x, y, out) != 0;
}
