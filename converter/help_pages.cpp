#include "converter/help_pages.h"

#include <cstdio>
#include <cstdlib>

#include "converter/messages.h"
#include "converter/standard_output.h"
#include "host/key_wait.h"

namespace {

constexpr int EXIT_CTRL_C = 130;

// The prompt on the screen first, then the key; Ctrl+C ends the program.
void wait_at_prompt() {
  (void)screen_failure_code();
  if (!wait_for_key()) exit(EXIT_CTRL_C);
}

}  // namespace

void show_help_pages(bool pauses) {
  if (pauses) {
    screen_printf("%s\n", FIRST_PROMPT);
    wait_at_prompt();
  }
  for (size_t i = 0; i < HELP_LINE_COUNT; ++i) {
    const char* line = HELP_LINES[i];
    if (line[0] == '\0') {
      if (pauses) {
        screen_printf("%s\n", SECOND_PROMPT);
        wait_at_prompt();
      }
      continue;
    }
    screen_printf("%s\n", line);
  }
}
