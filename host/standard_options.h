// The two options every program answers, whatever else it takes, as its
// first argument: --help and --version.
#pragma once

enum class StandardOption { None, Help, Version };

StandardOption standard_option(int argc, const char* const* argv);

// Writes "PROGRAM VERSION" (the version of the VERSION file) on standard
// output; the exit status: 0, or 1 when standard output failed.
int print_version(const char* program);
