// Children of the rescue: another program started with its arguments as
// given (no shell, so no name acts as a command), or a function of this
// program run in a copy of it; their output read as it comes and bounded;
// and the ending signals noticed in the same wait, so that the caller
// cleans up before it ends the way the signal ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChildRun {
  int pid = -1;
  int out_fd = -1;  // -1 when its standard output is not kept
  int err_fd = -1;
  std::string out;
  std::string err;
  size_t out_limit = 0;  // bytes kept of each; what comes after is read and dropped
  bool out_cut = false;
  bool ended = false;
  int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
  bool own_group = false;
};

// How a started program runs: in `folder`, each file it writes at most
// `file_limit` bytes (0: no bound; a write past it fails), for at most
// `seconds` (0: no bound), then it is ended.
struct ChildLimits {
  std::string folder;
  uint64_t file_limit = 0;
  unsigned seconds = 0;
};

// Starts `arguments[0]` (found on PATH) with the rest as its arguments,
// standard input empty, both outputs kept up to `kept` bytes each. False
// with the reason in `failure` when it cannot start.
bool start_program(const std::vector<std::string>& arguments, const ChildLimits& limits, size_t kept, ChildRun& run,
                   std::string& failure);

// Runs `main_line(argc, argv)` in a copy of this program (what it returns
// or passes to exit is the status), standard output dropped unless `keep_out`,
// standard error kept, both up to `kept` bytes. With `own_group` the copy
// and all it starts are a process group of their own, ended together.
bool start_copy(int (*main_line)(int, const char* const*), const std::vector<std::string>& arguments, bool keep_out,
                size_t kept, ChildRun& run, std::string& failure, bool own_group = false);

// Waits until some child has ended (reading what they write meanwhile) or
// an ending signal came, at most `milliseconds` (-1: no bound). Returns
// the children that ended, each once.
std::vector<ChildRun*> wait_children(const std::vector<ChildRun*>& running, int milliseconds);

// Ends a child at once (with its group, when it has one) and waits for it.
void end_child(ChildRun& run);

// From now on SIGINT, SIGTERM and SIGHUP (unless ignored at start) are
// noted, not acted on: wait_children returns at once, and the caller,
// having cleaned up, calls end_as_signalled.
void notice_ending_signals();
// The signal noticed, or 0.
int ending_signal_noticed();
[[noreturn]] void end_as_signalled(int signal_number);

// The number of processors this program may use (at least 1).
unsigned processor_count();
