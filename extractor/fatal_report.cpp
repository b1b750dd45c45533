#include "extractor/fatal_report.h"

#include <cstdio>
#include <cstdlib>

#include "host/console.h"
#include "host/created_files.h"
#include "host/record_io.h"

namespace {

constexpr int EXIT_BREAK = 130;
constexpr int PAUSE_MS = 300;

[[noreturn]] void return_to_system(int status) {
  created_files_remove();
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

Fatal open_failure(int error, bool creating) {
  if (failure_is_out_of_handles(error) || (creating && failure_is_no_room_to_create(error))) return Fatal::TooManyFiles;
  if (failure_is_lock_conflict(error)) return Fatal::PermissionDenied;
  return Fatal::PathFileAccess;
}

Fatal write_failure(int error) {
  if (failure_is_disk_full(error)) return Fatal::DiskFull;
  if (failure_is_lock_conflict(error)) return Fatal::PermissionDenied;
  return Fatal::PathFileAccess;
}

void fatal_report(Fatal cause) {
  const std::string message = std::string(fatal_text(cause)) + MODULE_SUFFIX;
  console_line_end();
  console_write(message);
  console_line_end();
  // A screen that cannot be written would hide why the run ended.
  if (console_screen_failure() != 0) fprintf(stderr, "%s\n", message.c_str());
  return_to_system(1);
}

int screen_report() {
  const int failure = console_screen_failure();
  if (failure == 0) return 0;
  fprintf(stderr, "%s%s\n", fatal_text(write_failure(failure)), MODULE_SUFFIX);
  return 1;
}

void break_report() {
  console_discard_input();
  console_write(BREAK_TEXT);
  return_to_system(EXIT_BREAK);
}

void check_break() {
  if (console_break_pressed()) break_report();
}
