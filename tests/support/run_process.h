// Runs a program in a directory, feeds its standard input and collects
// what it writes, with a time limit so a hanging program fails its test.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exit_status = -1;  // -1 when killed by a signal or timed out
  bool timed_out = false;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::string directory;             // empty: the current one
  std::string input;                 // bytes for standard input
  bool close_input = false;          // standard input closed instead of a pipe
  std::vector<std::string> environment;  // NAME=value entries added to the environment
  long file_size_limit = -1;         // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; -1: none
  int timeout_seconds = 30;
};

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs "sh -c command" and returns its exit status; fails the test on timeout.
ProcessResult run_shell(const std::string& command, const std::string& directory = "", int timeout_seconds = 120);
