#include "host/key_wait.h"

#include <windows.h>

#include "host/console_keys_windows.h"
#include "host/ending_signals.h"

namespace {

constexpr int KEY_CTRL_C = 3;

// The console's input mode before the key wait, put back on every way out.
HANDLE console_input = nullptr;
DWORD saved_mode = 0;
volatile bool raw_mode_on = false;

void restore_mode() {
  if (raw_mode_on) SetConsoleMode(console_input, saved_mode);
  raw_mode_on = false;
}

}  // namespace

bool wait_for_key() {
  console_input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD output_mode = 0;
  // Someone who sent the help to a file or a pipe cannot see the prompt.
  if (!GetConsoleMode(console_input, &saved_mode) || !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output_mode))
    return true;
  catch_ending_signals(restore_mode, 0);
  raw_mode_on = true;
  SetConsoleMode(console_input, 0);  // no line editing, no echo, Ctrl+C a key
  const int key = read_console_key(console_input);
  restore_mode();
  return key != KEY_CTRL_C;
}
