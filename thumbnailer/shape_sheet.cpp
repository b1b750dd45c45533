/*
 * Collects icon drawings from a shape library and serves them as the rows of one picture.
 * read_shape_sheet must run first, on a fresh ShapeSheet, since it sets the count and size that
 * shape_sheet_row relies on.
 */
#include "thumbnailer/shape_sheet.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t CELL_WIDTH = ICON_ART_WIDTH + SHEET_GAP;
constexpr uint32_t CELL_HEIGHT = ICON_ART_HEIGHT + SHEET_GAP;

// n cells of `cell` pixels with a gap between each two.
uint32_t span(uint32_t n, uint32_t cell) { return n * cell - SHEET_GAP; }

}  // namespace

bool read_shape_sheet(FILE* shapes, ShapeSheet& sheet) {
  uint8_t record[SHAPE_RECORD_LENGTH];
  errno = 0;
  while (sheet.count < SHEET_ICONS) {
    const size_t got = fread(record, 1, sizeof record, shapes);
    // Tested before the length, as a read error also gives a short record.
    if (ferror(shapes)) return false;
    if (got < sizeof record) break;
    if (!icon_has_drawing(record, got)) continue;
    sheet.icons.resize((sheet.count + 1) * ICON_ART_SIZE);
    icon_art(record, sheet.icons.data() + sheet.count * ICON_ART_SIZE);
    ++sheet.count;
  }
  // With no icon the size stays 0, since span(0) would wrap below zero.
  if (sheet.count > 0) {
    const uint32_t columns = sheet.count < SHEET_COLUMNS ? sheet.count : SHEET_COLUMNS;
    sheet.width = span(columns, CELL_WIDTH);
    // 5 icons take (5 + 3) / 4 = 2 rows, so the height is 2 * 164 - 8 = 320.
    sheet.height = span((sheet.count + SHEET_COLUMNS - 1) / SHEET_COLUMNS, CELL_HEIGHT);
  }
  return true;
}

void shape_sheet_row(const ShapeSheet& sheet, uint32_t y, uint8_t* row) {
  memset(row, 0, (sheet.width + 7) / 8);
  const uint32_t band = y / CELL_HEIGHT, icon_y = y % CELL_HEIGHT;
  if (icon_y >= ICON_ART_HEIGHT) return;  // the gap below a row of icons
  for (uint32_t column = 0; column < SHEET_COLUMNS; ++column) {
    const uint32_t icon = band * SHEET_COLUMNS + column;
    // The unfilled end of the last row stays white from the memset.
    if (icon >= sheet.count) return;
    // The 8 skips the ART header.
    const uint8_t* art_row = sheet.icons.data() + icon * ICON_ART_SIZE + 8 + icon_y * ICON_ART_ROW_BYTES;
    uint8_t* cell = row + column * (CELL_WIDTH / 8);
    for (size_t i = 0; i < ICON_ART_ROW_BYTES; ++i)
      cell[i] = static_cast<uint8_t>(~art_row[i]);  // ART stores 0 for black
  }
}
