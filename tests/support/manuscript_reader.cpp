#include "tests/support/manuscript_reader.h"

ManuscriptFile read_manuscript(const Bytes& file) {
  ManuscriptFile m;
  if (file.size() < 9) {
    m.error = "shorter than the header";
    return m;
  }
  auto word = [&](size_t at) { return file[at] | file[at + 1] << 8; };
  m.letter = static_cast<char>(file[0]);
  m.x_density = word(1);
  m.y_density = word(3);
  m.height = word(5);
  m.row_length = word(7);
  m.pixels.width = m.row_length * 8;
  m.pixels.height = m.height;
  m.pixels.black.assign(static_cast<size_t>(m.pixels.width) * static_cast<size_t>(m.height), false);
  size_t at = 9;
  for (int y = 0; y < m.height; ++y) {
    size_t base = static_cast<size_t>(y) * static_cast<size_t>(m.pixels.width);
    if (m.letter == 'B') {
      if (at + static_cast<size_t>(m.row_length) > file.size()) {
        m.error = "row " + std::to_string(y) + " missing";
        return m;
      }
      for (int x = 0; x < m.pixels.width; ++x)
        m.pixels.black[base + static_cast<size_t>(x)] = (file[at + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
      at += static_cast<size_t>(m.row_length);
    } else if (m.letter == 'R') {
      int x = 0;
      bool previous_colour = false;
      int previous_length = 0;
      while (x < m.pixels.width) {
        if (at >= file.size()) {
          m.error = "row " + std::to_string(y) + " ends early";
          return m;
        }
        const uint8_t run = file[at++];
        const bool colour = run & 0x80;
        const int length = (run & 0x7F) == 0 ? 128 : run & 0x7F;
        if (x > 0 && colour == previous_colour && previous_length != 128) m.error = "needless run split";
        if (x + length > m.pixels.width) {
          m.error = "run crosses the end of row " + std::to_string(y);
          return m;
        }
        for (int i = 0; i < length; ++i) m.pixels.black[base + static_cast<size_t>(x + i)] = colour;
        x += length;
        previous_colour = colour;
        previous_length = length;
      }
    } else {
      m.error = "unknown format letter";
      return m;
    }
  }
  if (at != file.size()) m.error = "bytes after the last row";
  return m;
}
