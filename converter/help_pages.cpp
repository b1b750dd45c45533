#include "converter/help_pages.h"

#include <cstdio>

#include "converter/key_wait.h"
#include "converter/messages.h"
#include "converter/standard_output.h"

void show_help_pages() {
  screen_printf("%s\n", FIRST_PROMPT);
  wait_for_key();
  for (size_t i = 0; i < HELP_LINE_COUNT; ++i) {
    const char* line = HELP_LINES[i];
    if (line[0] == '\0') {
      screen_printf("%s\n", SECOND_PROMPT);
      wait_for_key();
      continue;
    }
    screen_printf("%s\n", line);
  }
}
