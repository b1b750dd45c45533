/*
 * Puts coloured text on standard output and takes lines or single keys from standard input, with
 * an interrupt turned into a flag instead of ending the process. console_start comes first: it
 * decides whether escape sequences are sent and sets up the pipe and handler through which a break
 * reaches a waiting console_read_line. Input is read in blocks into pending_input and handed out a
 * line at a time, so bytes past one line stay for the next call. The break flag is never cleared
 * here, so after a break a line read that has to wait for more input returns false.
 */
#include "extractor/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extractor/cp437.h"

namespace {

bool colours_on = false;
volatile sig_atomic_t break_pressed = 0;
int break_pipe[2] = {-1, -1};  // the handler writes here so a waiting read wakes

// Bytes read from standard input but not yet taken as a line.
std::string pending_input;
bool input_ended = false;

void on_interrupt(int) {
  // The flag is set before the pipe is written, so a wait woken by the byte finds it set.
  break_pressed = 1;
  if (break_pipe[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(break_pipe[1], &byte, 1);
    (void)ignored;
  }
}

int ansi_foreground(int colour) {
  switch (colour) {
    case COLOUR_LIGHT_CYAN: return 96;
    case COLOUR_LIGHT_RED: return 91;
    case COLOUR_YELLOW: return 93;
    default: return 39;
  }
}

int ansi_background(int colour) { return colour == COLOUR_BLUE ? 44 : 49; }

void write_raw(const std::string& text) { fwrite(text.data(), 1, text.size(), stdout); }

// Length of the valid, printable UTF-8 sequence at text[at], or 0.
size_t printable_utf8_length(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b = byte(at);
  if (b >= 0x20 && b < 0x7F) return 1;
  size_t length;
  uint32_t code;
  if (b >= 0xC2 && b <= 0xDF) { length = 2; code = b & 0x1Fu; }
  else if (b >= 0xE0 && b <= 0xEF) { length = 3; code = b & 0x0Fu; }
  else if (b >= 0xF0 && b <= 0xF4) { length = 4; code = b & 0x07u; }
  else return 0;
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and codes past the last one: E0 80 AF decodes to 0x2F,
  // below the 0x800 a three-byte sequence must reach, so it gives 0.
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls
  return length;
}

// Waits for standard input or a break. Returns false on a break.
bool wait_for_input() {
  // The pipe covers a signal that lands between the check of the flag and poll: its byte makes
  // poll return at once instead of sleeping. If no pipe was made, its descriptor is -1, which poll
  // ignores.
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {break_pipe[0], POLLIN, 0}};
  for (;;) {
    if (break_pressed) return false;
    int n = poll(fds, 2, -1);
    if (break_pressed) return false;
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // let the read report it
  }
}

}  // namespace

void console_start() {
  const char* no_color = getenv("NO_COLOR");
  colours_on = isatty(STDOUT_FILENO) && (no_color == nullptr || no_color[0] == '\0');
  if (pipe(break_pipe) == 0) {
    fcntl(break_pipe[0], F_SETFL, O_NONBLOCK);
    // Non-blocking, so a full pipe cannot hang the signal handler.
    fcntl(break_pipe[1], F_SETFL, O_NONBLOCK);
  }
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);  // no SA_RESTART: a waiting read is cut short
}

void console_set_colour(int foreground, int background) {
  if (!colours_on) return;
  // The leading 0 drops earlier attributes; yellow on blue goes out as 0;93;44.
  printf("\x1b[0;%d;%dm", ansi_foreground(foreground), ansi_background(background));
}

void console_clear_screen() {
  if (!colours_on) return;
  write_raw("\x1b[2J\x1b[H");
}

void console_write(const std::string& text) { write_raw(text); }

void console_line_end() { write_raw("\n"); }

void console_write_record(const uint8_t* bytes, size_t count) {
  std::string shown;
  for (size_t i = 0; i < count; ++i) shown += cp437_glyph(bytes[i]);
  write_raw(shown);
}

void console_write_host_text(const std::string& text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const size_t length = printable_utf8_length(text, at);
    if (length == 0) {
      const uint8_t b = static_cast<uint8_t>(text[at]);
      shown += cp437_glyph(b);  // never a raw control code
      ++at;
    } else {
      shown.append(text, at, length);
      at += length;
    }
  }
  write_raw(shown);
}

bool console_read_line(std::string& line) {
  fflush(stdout);
  line.clear();
  for (;;) {
    const size_t end = pending_input.find('\n');
    // Once input has ended, a last line without a newline still counts: end is npos and the whole
    // rest is taken.
    if (end != std::string::npos || (input_ended && !pending_input.empty())) {
      std::string raw = pending_input.substr(0, end);
      pending_input.erase(0, end == std::string::npos ? std::string::npos : end + 1);
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      const size_t zero = raw.find('\0');
      line = raw.substr(0, zero);
      return true;
    }
    if (input_ended) return false;
    if (!wait_for_input()) return false;
    char buffer[4096];
    // Zero bytes or an error other than EINTR ends input for good, but the loop goes round once
    // more to hand out what is pending.
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) pending_input.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) input_ended = true;
  }
}

int console_width() {
  winsize size;
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool console_both_terminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void console_discard_input() {
  pending_input.clear();
  if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
}

void console_wait_key(int pause_ms) {
  fflush(stdout);
  termios saved;
  // Without a terminal there is no key to wait for, and the call returns at once.
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));  // Ctrl+C is the key
  // The read blocks until one byte is there, with no time limit.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  // Keys already on their way are not taken for the answer.
  usleep(static_cast<useconds_t>(pause_ms) * 1000u);
  console_discard_input();
  unsigned char key;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  // A cursor or function key sends more bytes: they belong to this key.
  usleep(30000);
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

bool console_break_pressed() { return break_pressed != 0; }

void console_finish() {
  if (colours_on) write_raw("\x1b[0m");
  // A later colour or clear call then sends nothing after the reset.
  colours_on = false;
  fflush(stdout);
}
