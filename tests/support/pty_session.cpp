#include "tests/support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const std::string& directory,
                       const std::vector<std::string>& environment, int columns) {
  winsize size = {};
  size.ws_row = 25;
  size.ws_col = static_cast<unsigned short>(columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    unsetenv("NO_COLOR");
    for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::read_available(int timeout_ms) {
  pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<size_t>(n));
}

bool PtySession::wait_for(const std::string& text, int timeout_ms) {
  const long deadline = now_ms() + timeout_ms;
  while (output_.find(text) == std::string::npos) {
    const long left = deadline - now_ms();
    if (left <= 0) return false;
    read_available(static_cast<int>(left < 50 ? left : 50));
  }
  return true;
}

// /proc/PID/syscall starts with the number of the call the process is
// blocked in, then its first argument: a read of descriptor 0.
bool PtySession::wait_reading_input(int timeout_ms) {
  const long deadline = now_ms() + timeout_ms;
  const std::string wanted = std::to_string(SYS_read) + " 0x0 ";
  for (;;) {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
    std::string call;
    std::getline(file, call);
    if (call.compare(0, wanted.size(), wanted) == 0) return true;
    const long left = deadline - now_ms();
    if (left <= 0) return false;
    read_available(static_cast<int>(left < 10 ? left : 10));
  }
}

void PtySession::send(const std::string& bytes) {
  ssize_t ignored = write(master_, bytes.data(), bytes.size());
  (void)ignored;
}

void PtySession::interrupt() { send("\x03"); }

void PtySession::kill_with(int signal_number) { kill(pid_, signal_number); }

bool PtySession::terminal_is_cooked() const {
  termios mode;
  if (tcgetattr(master_, &mode) != 0) return false;
  return (mode.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

int PtySession::wait_exit(int timeout_ms) {
  const long deadline = now_ms() + timeout_ms;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      read_available(20);
      for (int i = 0; i < 50; ++i) read_available(1);
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (now_ms() > deadline) return -1;
    read_available(20);
  }
}
