// What every writer operation is told of the picture it writes.
#pragma once

#include <cstdint>

// The picture's size in pixels.
struct PictureSize {
  explicit PictureSize(uint16_t across, uint16_t down) : width(across), height(down) {}
  uint16_t width;
  uint16_t height;
};

// Its density in pixels per inch, across and down.
struct PictureDensity {
  explicit PictureDensity(uint16_t across, uint16_t down) : x(across), y(down) {}
  uint16_t x;
  uint16_t y;
};

// Each part of its own type, made by name: a size given where the density
// belongs, or a bare number for either, does not compile.
struct PictureShape {
  PictureShape(PictureSize pixels, PictureDensity per_inch) : size(pixels), density(per_inch) {}
  PictureSize size;
  PictureDensity density;
};

// How the image operation takes the rows and what it makes of them.
struct ImageRows {
  int even_padded_rows;  // an odd-length stored row is followed by a filler byte
  int invert_input;      // 0 is stored for black
  int reverse_video;     // black and white swapped in the output
};
