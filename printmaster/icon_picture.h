// A PrintMaster icon as a picture: its shape record drawn as an ART file,
// each shape pixel 2 wide and 3 tall as PrintMaster shows it, and the name
// its picture files get. The one place that builds both: pmicons, the
// thumbnailer's sheets and the web page's "Save as" use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "printmaster/records.h"

// The shape record: a head of 0B 34 58 (bytes per row, rows, pixels per
// row) and one byte of unknown use, then 52 rows of 11 bytes, the most
// significant bit leftmost, a 1 black.
constexpr size_t ICON_SHAPE_HEAD = 4;
constexpr int ICON_SHAPE_WIDTH = 88;
constexpr int ICON_SHAPE_HEIGHT = 52;
constexpr int ICON_PIXEL_WIDTH = 2;
constexpr int ICON_PIXEL_HEIGHT = 3;

constexpr uint16_t ICON_ART_WIDTH = ICON_SHAPE_WIDTH * ICON_PIXEL_WIDTH;     // 176
constexpr uint16_t ICON_ART_HEIGHT = ICON_SHAPE_HEIGHT * ICON_PIXEL_HEIGHT;  // 156
constexpr size_t ICON_ART_ROW_BYTES = ICON_ART_WIDTH / 8;                    // 22: even, no filler
constexpr size_t ICON_ART_SIZE = 8 + ICON_ART_ROW_BYTES * ICON_ART_HEIGHT;   // 3440

// True when the bytes begin with the shape head 0B 34 58 (at least 3 bytes).
bool icon_has_shape_head(const uint8_t* bytes);

// True when `length` bytes make a whole shape record with the shape head:
// anything else is no drawing (a name beyond the shape file's end, a
// record of another program).
bool icon_has_drawing(const uint8_t* record, size_t length);

// Writes the ART file of a shape record that has a drawing: its 8-byte
// header (176 by 156) and 156 rows of 22 bytes, 0 stored for black as ART
// stores it. `art` holds ICON_ART_SIZE bytes.
void icon_art(const uint8_t* record, uint8_t* art);

// The name of icon `number`'s picture files without their extension:
// "LIBRARY-N-NAME". NAME is the name record with the bytes that show as
// blanks (0x00, 0x20 and 0xFF) taken off both ends; a name that is then
// empty or only dots gives "LIBRARY-N" alone. In LIBRARY and NAME
// every byte but A-Z, a-z, 0-9, ".", "_" and "-" becomes one "_", so a
// name byte above 0x7F or a control code never reaches a file name, and
// a UTF-8 library name gives one "_" per byte.
std::string icon_file_base(const std::string& library_base, uint32_t number, const IconNameRecord& name);
