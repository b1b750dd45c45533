// The largest ART picture, made quickly, and the memory a run of it took:
// for the tests that hold a program to flat memory.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bytes.h"

// Writes an ART file of 65535 by 65535 pixels: `first_rows` (8192 bytes
// each, as stored), then black to the end, as a sparse file (512 MB of rows
// that take no disk). False when it could not be written.
bool write_largest_art(const std::string& path, const std::vector<Bytes>& first_rows);

// The peak resident memory in kilobytes that `/usr/bin/time -v` reported
// in `time_output` (its standard error), or -1 when it reported none.
long peak_resident_kilobytes(const std::string& time_output);
