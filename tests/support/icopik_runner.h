// Runs the built icopik with a directory as drive C:, as the tests need it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_process.h"

struct IcopikRun {
  std::string input;                // the answers, fed through a pipe
  std::string directory;            // the current directory; the drive when empty
  bool close_input = false;         // standard input closed instead
  bool as_nobody = false;           // as the user nobody, for whom permission bits hold
  long file_size_limit = -1;        // RLIMIT_FSIZE, as run_process takes it
  int umask = -1;                   // as run_process takes it
  std::string output_path;          // standard output to this file instead of a pipe
  bool output_pipe_closed = false;  // standard output a pipe nobody reads any more
  int timeout_seconds = 20;
};

ProcessResult run_icopik(const std::string& drive, const std::vector<std::string>& args, const IcopikRun& how);
