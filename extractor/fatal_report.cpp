#include "extractor/fatal_report.h"

#include <cstdio>
#include <cstdlib>

#include "extractor/console.h"

namespace {

constexpr int EXIT_BREAK = 130;
constexpr int PAUSE_MS = 300;

[[noreturn]] void return_to_system(int status) {
  if (console_both_terminals()) {
    console_line_end();
    console_write(HIT_ANY_KEY);
    console_wait_key(PAUSE_MS);
    console_line_end();
  }
  console_finish();
  exit(status);
}

}  // namespace

void fatal_report(Fatal cause) {
  console_line_end();
  console_write(std::string(fatal_text(cause)) + MODULE_SUFFIX);
  console_line_end();
  return_to_system(1);
}

void break_report() {
  console_discard_input();
  console_write(BREAK_TEXT);
  return_to_system(EXIT_BREAK);
}

void check_break() {
  if (console_break_pressed()) break_report();
}
