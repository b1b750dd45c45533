// Runs the built pubcvt in a directory.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_process.h"

ProcessResult run_pubcvt(const std::string& directory, const std::vector<std::string>& args, long file_size_limit = -1);

// What a successful run prints.
std::string success_output(const std::string& size, const std::string& input, const std::string& output,
                           const std::string& natural);

extern const char PUBCVT_BANNER[];
