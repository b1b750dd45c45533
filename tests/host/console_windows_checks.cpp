// The Windows console layer on a real console (wine's, on a pseudo-terminal:
// windows_build_test starts it), where pipes cannot show it: colours put
// back at the end, a line that fills the console's width ended without an
// empty line while every further line end makes one, the width as the
// window's, and Ctrl+Z then Enter taken as the end of input. Writes one
// line per failed check to the file named first and exits 1 if there was one.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/console.h"

namespace {

FILE* report = nullptr;
int failures = 0;

void check(bool ok, const std::string& what) {
  if (ok) return;
  fprintf(report, "failed: %s\n", what.c_str());
  ++failures;
}

CONSOLE_SCREEN_BUFFER_INFO screen_info() {
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info);
  return info;
}

void type_keys(const std::wstring& keys) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  for (wchar_t key : keys) {
    INPUT_RECORD record = {};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.uChar.UnicodeChar = key;
    record.Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
    DWORD written = 0;
    WriteConsoleInputW(input, &record, 1, &written);
  }
}

// Lines of `length` characters each ended by a line end, then `extra` line
// ends more: how many lines the cursor went down.
int lines_down(int length, int extra) {
  const SHORT start = screen_info().dwCursorPosition.Y;
  for (int line = 0; line < 2; ++line) {
    console_write(std::string(static_cast<size_t>(length), 'x'));
    console_line_end();
  }
  for (int i = 0; i < extra; ++i) console_line_end();
  return screen_info().dwCursorPosition.Y - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  report = fopen(argv[1], "w");
  if (report == nullptr) return 2;
  const HANDLE screen = GetStdHandle(STD_OUTPUT_HANDLE);
  SetConsoleTextAttribute(screen, 0x2F);  // the user's own colours, whatever they are
  console_start();
  console_set_colour(COLOUR_YELLOW, COLOUR_BLUE);
  check(screen_info().wAttributes == 0x1E, "yellow on blue set");

  const CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  console_write("\n");
  check(lines_down(width, 0) == 2, "two full lines of " + std::to_string(width) + " take two lines");
  check(lines_down(width - 1, 0) == 2, "two lines one short of the width take two lines");
  check(lines_down(width, 1) == 3, "a line end after a full line still makes an empty line");
  check(lines_down(5, 1) == 3, "two line ends after a short line make an empty line");
  check(lines_down(width, 2) == 4, "two line ends after a full line make two empty lines");
  check(console_width() == width, "the width the listing wraps at is the window's, " + std::to_string(width));

  type_keys(L"3\r");
  std::string line;
  check(console_read_line(line) && line == "3", "an answer read from the console");
  type_keys(L"\x1a\r");
  check(!console_read_line(line), "Ctrl+Z then Enter is the end of input");

  console_finish();
  check(screen_info().wAttributes == 0x2F, "the colours put back at the end");
  fclose(report);
  return failures == 0 ? 0 : 1;
}
