// The PNG writer of a build without zlib (the WebAssembly page, where no
// zlib sources can be had): every operation fails, so a PNG run ends with
// "Can't write PNG header: ", and the page does not offer the format.
#include <cerrno>

#include "converter/writers/png_writer.h"

int png_header(uint16_t, uint16_t, uint16_t, uint16_t, FILE*) {
  errno = 0;
  return 0;
}

int png_image(uint16_t, uint16_t, uint16_t, uint16_t, int, int, int, FILE*, FILE*) { return 0; }

int png_trailer(uint16_t, uint16_t, uint16_t, uint16_t, FILE*) { return 0; }
