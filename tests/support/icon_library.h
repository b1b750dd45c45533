// Builds PrintMaster icon libraries for the extractor's tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"

// A 16-byte name record: the text, then zero bytes.
Bytes name_record(const std::string& text);
// Shape record k: 577 bytes that tell the icons apart.
Bytes shape_record(int k);

// Writes <directory>/<base>.SDR and .SHP holding these names, shape k for name k.
void write_library(const std::string& directory, const std::string& base, const std::vector<std::string>& names);
