// A reader of Lotus Manuscript BIT and RLE files, written from the format
// description, for the tests: no public decoder reads them.
#pragma once

#include <string>

#include "tests/support/test_files.h"

struct ManuscriptFile {
  char letter = 0;  // 'B' or 'R'
  int x_density = 0, y_density = 0, height = 0, row_length = 0;
  Picture pixels;     // row_length * 8 pixels wide: the stored pixels beyond the width too
  std::string error;  // empty when the file reads cleanly
};

ManuscriptFile read_manuscript(const Bytes& file);
