// Runs a program on a pseudo-terminal, as a user at a console would, so
// the tests see colours, echo and key waits as they happen there.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PtySession {
 public:
  // Starts argv in `directory` with the extra NAME=value entries, on a
  // terminal of `columns` columns.
  PtySession(const std::vector<std::string>& argv, const std::string& directory,
             const std::vector<std::string>& environment = {}, int columns = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `text` has appeared in the output (true) or the time is up.
  bool wait_for(const std::string& text, int timeout_ms = 10000);
  // Waits until the program is blocked reading its terminal (true), as it
  // is when it waits for a key or an answer, or the time is up.
  bool wait_reading_input(int timeout_ms = 10000);
  void send(const std::string& bytes);
  void interrupt();                   // Ctrl+C as the terminal sends it
  void kill_with(int signal_number);  // a signal from outside, as kill(1) sends it
  // Waits for the program to end; returns its exit status, 128 + the signal
  // when a signal ended it, -1 on a timeout.
  int wait_exit(int timeout_ms = 10000);
  // Whether the terminal is in its ordinary mode: lines edited and echoed.
  bool terminal_is_cooked() const;
  const std::string& output() const { return output_; }

 private:
  void read_available(int timeout_ms);
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};
