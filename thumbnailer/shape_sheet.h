// A shape library's thumbnail: a sheet of its first icons with a drawing
// (up to 12, four to a row), each the icon's own 176 by 156 picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "printmaster/icon_picture.h"

constexpr uint32_t SHEET_ICONS = 12;
constexpr uint32_t SHEET_COLUMNS = 4;
constexpr uint32_t SHEET_GAP = 8;  // white pixels between icons, a whole byte

struct ShapeSheet {
  std::vector<uint8_t> icons;  // the icons' ART files, ICON_ART_SIZE bytes each
  uint32_t count = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Reads the shape records from the start of `shapes` until it has 12
// drawings or the file ends (a part record at the end is none). False with
// errno set when the file cannot be read.
bool read_shape_sheet(FILE* shapes, ShapeSheet& sheet);

// Sheet row y (below height): 1 bit a pixel, 1 black, (width + 7) / 8 bytes.
void shape_sheet_row(const ShapeSheet& sheet, uint32_t y, uint8_t* row);
