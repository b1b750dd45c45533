// The listing of "*.SDR" names shown before the library name is asked.
#pragma once

#include <string>

// Writes the current directory line, the names in the pattern's directory
// that match its "*.EXT" (ignoring case; names starting with "." are
// hidden), four 18-column entries to an 80-column line, and the free space.
// Ends the program with "File not found" when nothing matches, or with
// "Device unavailable" when the current directory cannot be read.
void list_directory(const std::string& pattern);

// One 18-column entry: the part before the last dot padded to 8, the dot and
// the rest padded to 4, then "<DIR> " or 6 blanks. Long names stay whole.
std::string directory_entry(const std::string& name, bool is_directory);
