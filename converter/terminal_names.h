// File names shown on a terminal: a name is outside text, and its control
// bytes must not reach a terminal as commands.
#pragma once

#include <cstdio>
#include <string>

// The name as it goes to `stream`. Where the stream is a terminal, every
// control byte (C0, DEL, C1) and every byte that is not part of valid UTF-8
// becomes its code page 437 glyph, as the PC screen would show it; to pipes
// and files the bytes go as they are.
std::string name_for_stream(const std::string& name, FILE* stream);
