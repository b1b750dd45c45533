#include "host/standard_options.h"

#include <cstdio>
#include <cstring>

StandardOption standard_option(int argc, const char* const* argv) {
  if (argc < 2) return StandardOption::None;
  if (std::strcmp(argv[1], "--help") == 0) return StandardOption::Help;
  if (std::strcmp(argv[1], "--version") == 0) return StandardOption::Version;
  return StandardOption::None;
}

int print_version(const char* program) {
  std::printf("%s %s\n", program, PROGRAM_VERSION);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
