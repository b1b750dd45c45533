// A PrintMaster icon library is two files of fixed-length records side by
// side: NAME.SDR, one 16-byte name record per icon, and NAME.SHP, one
// 577-byte shape record per icon, record k of each file the same icon.
#pragma once

#include <cstdint>

constexpr uint16_t NAME_RECORD_LENGTH = 16;
constexpr uint16_t SHAPE_RECORD_LENGTH = 577;

// An icon's name as its record holds it: code page 437 bytes, padded with
// blanks or zeros.
struct IconNameRecord {
  uint8_t bytes[NAME_RECORD_LENGTH];
};
