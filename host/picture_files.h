// The picture programs' files on this host: names as the host spells them,
// the ART file opened the way DOS would find it, and pubcvt's output so
// that it can never be the input itself (the programs that write a file
// whole or not at all use host/output_file.h).
#pragma once

#include <cstdio>
#include <string>

// A name as given (in DOS style, "\" between folders) as this host names
// the file: "\" becomes "/".
std::string host_file_name(const std::string& name);

// Opens `name` for binary reading. When no file has that name, opens the
// regular file in the same directory whose name matches its last component
// ignoring ASCII letter case (the first such name in byte order). Returns
// null with errno set on failure.
FILE* open_input_file(const std::string& name);

// Opens `name` for binary writing, creating it when missing but emptying
// nothing yet. When the file opened is the one open as `input` (the same
// device and inode, through any name or link), closes it untouched and
// returns null with `same_as_input` set. Otherwise empties it when it is a
// regular file (a device is written as it is) and returns the stream. The
// identity is taken from the open descriptor, so no link swapped in between
// can turn the check round. Returns null with errno set when the open fails:
// a FIFO that nobody reads fails at once (ENXIO), never waits for a reader.
FILE* open_output_file(const std::string& name, FILE* input, bool& same_as_input);
