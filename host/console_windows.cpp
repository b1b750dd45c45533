#include "host/console.h"

#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/answer_lines.h"
#include "host/console_io.h"
#include "host/console_keys_windows.h"
#include "host/ending_signals.h"
#include "host/wide_text_windows.h"

namespace {

constexpr wchar_t CONSOLE_END_OF_INPUT = 0x1A;  // Ctrl+Z
HANDLE screen = nullptr;                        // standard output's console, or null
HANDLE keyboard = nullptr;                      // standard input's console, or null
bool colours_on = false;
WORD original_attributes = 0x07;
volatile bool break_pressed = false;
int screen_failure = 0;
// The program's thread, and whether it waits in a read of a pipe or file,
// which Ctrl+C must cut short: the console's own read ends by itself.
HANDLE main_thread = nullptr;
volatile LONG reading_input = 0;
void (*break_report_here)() = nullptr;
// The last text put on the console filled its line to the last column: the
// console has moved to the next line already, which is that line's end.
bool line_filled = false;

// The console's input mode before a key wait, put back on every way out.
DWORD saved_mode = 0;
volatile bool raw_mode_on = false;

HANDLE console_behind(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void restore_mode() {
  if (raw_mode_on) SetConsoleMode(keyboard, saved_mode);
  raw_mode_on = false;
}

// What a console event that ends the program puts back first.
void restore_terminal() {
  restore_mode();
  if (colours_on) SetConsoleTextAttribute(screen, original_attributes);
}

// Ctrl+C and Ctrl+Break: the break flag, and the program goes on to see it.
// A read of a pipe that stays open is cancelled, so that the break ends the
// run now, as on Linux; the read may be just about to begin, hence the tries.
BOOL WINAPI on_break(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  break_pressed = true;
  for (int tries = 0; tries < 50 && reading_input != 0 && main_thread != nullptr; ++tries) {
    if (CancelSynchronousIo(main_thread)) return TRUE;
    Sleep(1);
  }
  // Where the read cannot be cancelled (wine), the run ends from here.
  if (reading_input != 0 && break_report_here != nullptr) break_report_here();
  return TRUE;
}

// Whether the cursor stands at a line's start after text that did not end
// one: the console wrapped at its last column.
bool wrapped_at_last_column(const std::string& text) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return !text.empty() && text.back() != '\n' && GetConsoleScreenBufferInfo(screen, &info) &&
         info.dwCursorPosition.X == 0;
}

void note_screen_failure(int code) {
  if (screen_failure == 0) screen_failure = code != 0 ? code : EIO;
}

}  // namespace

void console_flush() {
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) note_screen_failure(errno);
}

// Text to a console as its characters; to a file or a pipe as UTF-8 bytes.
void console_put(const std::string& text) {
  if (screen == nullptr) {
    errno = 0;
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size()) note_screen_failure(errno);
    return;
  }
  if (text == "\n" && line_filled) {  // no second line feed, no empty line
    line_filled = false;
    return;
  }
  const std::wstring wide = widen(text);
  DWORD written = 0;
  if (!wide.empty() && !WriteConsoleW(screen, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
    note_screen_failure(errno_of_windows_error(GetLastError()));
  line_filled = wrapped_at_last_column(text);
}

// More answer bytes: a console's line as UTF-8, or a pipe's or file's bytes.
long console_fill(char* block, size_t size) {
  if (break_pressed) return FILL_BROKEN;
  if (keyboard != nullptr) {
    wchar_t wide[1024];
    DWORD count = 0;
    const BOOL ok = ReadConsoleW(keyboard, wide, 1024, &count, nullptr);
    if (break_pressed) return FILL_BROKEN;
    if (!ok) return -1;
    if (count > 0 && wide[0] == CONSOLE_END_OF_INPUT) return 0;  // Ctrl+Z, Enter: the end, as on DOS
    const std::string utf8 = narrow(std::wstring(wide, count));
    const size_t n = utf8.size() < size ? utf8.size() : size;
    utf8.copy(block, n);
    return static_cast<long>(n);
  }
  DWORD count = 0;
  const DWORD asked = size > 65536 ? 65536 : static_cast<DWORD>(size);
  InterlockedExchange(&reading_input, 1);
  const BOOL ok = break_pressed ? FALSE : ReadFile(GetStdHandle(STD_INPUT_HANDLE), block, asked, &count, nullptr);
  const DWORD error = ok ? 0 : GetLastError();
  InterlockedExchange(&reading_input, 0);
  if (break_pressed) return FILL_BROKEN;
  if (!ok) return error == ERROR_BROKEN_PIPE ? 0 : -1;
  return static_cast<long>(count);
}

void console_start() {
  screen = console_behind(STD_OUTPUT_HANDLE);
  keyboard = console_behind(STD_INPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen != nullptr && GetConsoleScreenBufferInfo(screen, &info)) original_attributes = info.wAttributes;
  const char* no_color = getenv("NO_COLOR");
  colours_on = screen != nullptr && (no_color == nullptr || no_color[0] == '\0');
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, THREAD_TERMINATE, FALSE,
                  0);
  SetConsoleCtrlHandler(on_break, TRUE);
  catch_ending_signals(restore_terminal, SIGINT);
}

// The PC palette's numbers are the console's attribute bits.
void console_set_colour(int foreground, int background) {
  if (!colours_on) return;
  SetConsoleTextAttribute(screen, static_cast<WORD>((background << 4) | foreground));
}

void console_clear_screen() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == nullptr || !GetConsoleScreenBufferInfo(screen, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home = {0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterW(screen, L' ', cells, home, &done);
  FillConsoleOutputAttribute(screen, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(screen, home);
  line_filled = false;
}

int console_width() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen != nullptr && GetConsoleScreenBufferInfo(screen, &info))
    return info.srWindow.Right - info.srWindow.Left + 1;
  return 80;
}

bool console_both_terminals() { return screen != nullptr && keyboard != nullptr; }

void console_discard_input() {
  console_answers.start = console_answers.end = 0;
  if (keyboard != nullptr) FlushConsoleInputBuffer(keyboard);
}

void console_wait_key(int pause_ms) {
  console_flush();
  if (keyboard == nullptr || !GetConsoleMode(keyboard, &saved_mode)) return;
  raw_mode_on = true;
  SetConsoleMode(keyboard, 0);  // no line editing, no echo, Ctrl+C is the key
  // Keys already on their way are not taken for the answer.
  Sleep(static_cast<DWORD>(pause_ms));
  FlushConsoleInputBuffer(keyboard);
  read_console_key(keyboard);
  restore_mode();
}

bool console_break_pressed() { return break_pressed; }

void console_break_ends_waits(void (*report)()) { break_report_here = report; }

void console_finish() {
  if (colours_on) SetConsoleTextAttribute(screen, original_attributes);
  colours_on = false;
  console_flush();
}

int console_screen_failure() {
  console_flush();
  return screen_failure;
}
