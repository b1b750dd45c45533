#include "host/ending_signals.h"

#include <signal.h>

#include <cstring>

namespace {

// Every signal whose default action is to end the program (with or
// without a core file), but SIGKILL and SIGSTOP, which no program catches.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void (*volatile restore_terminal)() = nullptr;
void (*volatile clean_up)() = nullptr;

void on_ending_signal(int signal_number) {
  if (clean_up != nullptr) clean_up();
  if (restore_terminal != nullptr) restore_terminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered at once: the handler runs with SA_NODEFER
}

void catch_one(int signal_number) {
  struct sigaction current;
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;  // as started
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = on_ending_signal;
  action.sa_flags = SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void catch_ending_signals(void (*restore)(), int keep) {
  restore_terminal = restore;
  for (int signal_number : ENDING_SIGNALS)
    if (signal_number != keep) catch_one(signal_number);
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    if (signal_number != keep) catch_one(signal_number);
#endif
}

void clean_up_on_ending_signals(void (*cleanup)()) { clean_up = cleanup; }
