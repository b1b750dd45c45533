// Text from outside the programs (file names, icon name records) as it may
// go to a terminal: no byte of it may reach the terminal as a command.
#pragma once

#include <cstdint>
#include <string>

// The glyph of byte b as the PC screen shows it (code page 437), in UTF-8.
// Byte 0 shows as a blank cell.
std::string cp437_glyph(uint8_t b);

// `text` with every character that could act on a terminal shown as the
// code page 437 glyphs of its bytes: C0 controls, DEL, C1 controls, the
// Unicode format and direction controls (U+061C, U+200B to U+200F, U+202A to
// U+202E, U+2066 to U+2069, U+FEFF, which reorder or hide what a line
// shows) and every byte that is not part of valid UTF-8. The rest of valid
// UTF-8 stays as it is.
std::string text_as_glyphs(const std::string& text);

// Appends the character `code` (below U+10000) in UTF-8.
void append_utf8(std::string& out, char16_t code);
