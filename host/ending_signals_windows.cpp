#include "host/ending_signals.h"

#include <windows.h>

#include <csignal>

namespace {

void (*volatile restore_terminal)() = nullptr;
void (*volatile clean_up)() = nullptr;
volatile bool keep_ctrl_c = false;

// Every console event ends the program unless a handler takes it: the
// console's state goes back first. Ctrl+C and Ctrl+Break are left to the
// next handler when the caller keeps them (icopik's break).
BOOL WINAPI on_console_event(DWORD event) {
  if (keep_ctrl_c && (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)) return FALSE;
  if (clean_up != nullptr) clean_up();
  if (restore_terminal != nullptr) restore_terminal();
  return FALSE;
}

}  // namespace

void catch_ending_signals(void (*restore)(), int keep) {
  static bool installed = false;
  restore_terminal = restore;
  keep_ctrl_c = keep == SIGINT;
  if (!installed) installed = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

void clean_up_on_ending_signals(void (*cleanup)()) { clean_up = cleanup; }
