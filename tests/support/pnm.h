// Reads the PBM, PGM and PPM files that the netpbm decoders write.
#pragma once

#include <string>

#include "tests/support/test_files.h"

// Dark pixels (luminance below half) are black, or with `pure_black_only`
// only pixels whose every sample is 0. The picture is empty when the file
// is not a PNM file it can read.
Picture read_pnm(const std::string& path, bool pure_black_only = false);

// Writes the picture as a raw PBM file.
void write_pbm(const Picture& picture, const std::string& path);

// The first pixel where two pictures differ, or "" when they are equal.
std::string picture_difference(const Picture& expected, const Picture& actual);
