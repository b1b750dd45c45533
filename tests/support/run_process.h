// Runs a program in a directory, feeds its standard input and collects
// what it writes, with a time limit so a hanging program fails its test.
#pragma once

#include <string>
#include <vector>

// The child starts with every signal at its default action, as from a shell.
struct ProcessResult {
  int exit_status = -1;  // -1 when killed by a signal or timed out
  int signal = 0;        // the signal that ended it, if one did
  bool timed_out = false;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::string directory;                 // empty: the current one
  std::string input;                     // bytes for standard input
  bool close_input = false;              // standard input closed instead of a pipe
  std::vector<std::string> environment;  // NAME=value entries added to the environment
  long file_size_limit = -1;             // RLIMIT_FSIZE in bytes; -1: none
  int umask = -1;                        // the file mode creation mask; -1: the test's own
  std::string output_path;               // standard output goes to this file instead of a pipe
  bool output_pipe_closed = false;       // standard output a pipe whose reading end is already closed
  int timeout_seconds = 30;
};

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs "sh -c command" and returns its exit status; fails the test on timeout.
ProcessResult run_shell(const std::string& command, const std::string& directory = "", int timeout_seconds = 120);
