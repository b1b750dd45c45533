// Code page 437, the PC's character set: the glyph of every byte as UTF-8.
#pragma once

#include <cstdint>
#include <string>

// The glyph of byte b as the PC screen shows it, in UTF-8. Byte 0 shows as
// a blank cell.
std::string cp437_glyph(uint8_t b);
