#include "host/console.h"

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

#include "host/answer_lines.h"
#include "host/console_io.h"
#include "host/ending_signals.h"

namespace {

bool colours_on = false;
bool clearing_on = false;
volatile sig_atomic_t break_pressed = 0;
int break_pipe[2] = {-1, -1};  // the handler writes here so a waiting read wakes

// The terminal's mode before a key wait, put back on every way out.
termios saved_mode;
volatile sig_atomic_t raw_mode_on = 0;
const char RESET_ATTRIBUTES[] = "\x1b[0m";

void restore_mode() {
  if (raw_mode_on) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  raw_mode_on = 0;
}

// What a signal that ends the program puts back first: the terminal's mode
// and its colours.
void restore_terminal() {
  restore_mode();
  if (colours_on) {
    ssize_t ignored = write(STDOUT_FILENO, RESET_ATTRIBUTES, sizeof RESET_ATTRIBUTES - 1);
    (void)ignored;
  }
}

// A terminal that takes escape sequences: standard output one, TERM not "dumb".
bool screen_takes_sequences() {
  const char* term = getenv("TERM");
  return isatty(STDOUT_FILENO) && !(term != nullptr && strcmp(term, "dumb") == 0);
}

// NO_COLOR turns off the colours alone: the screen is still cleared.
bool colours_wanted() {
  const char* no_color = getenv("NO_COLOR");
  return screen_takes_sequences() && (no_color == nullptr || no_color[0] == '\0');
}

void on_interrupt(int) {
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

// The first failure of a write to standard output, kept for the end.
int screen_failure = 0;

void note_screen_failure() {
  if (screen_failure == 0) screen_failure = errno != 0 ? errno : EIO;
}

// Waits for standard input or a break. Returns false on a break.
bool wait_for_input() {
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

void console_put(const std::string& text) {
  errno = 0;
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size()) note_screen_failure();
}

void console_flush() {
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) note_screen_failure();
}

// More answer bytes, once standard input has them or a break came first.
long console_fill(char* block, size_t size) {
  for (;;) {
    if (!wait_for_input()) return FILL_BROKEN;
    const ssize_t n = read(STDIN_FILENO, block, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

void console_start() {
  colours_on = colours_wanted();
  clearing_on = screen_takes_sequences();
  catch_ending_signals(restore_terminal, SIGINT);
  if (pipe(break_pipe) == 0) {
    fcntl(break_pipe[0], F_SETFL, O_NONBLOCK);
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
  char sequence[24];
  snprintf(sequence, sizeof sequence, "\x1b[0;%d;%dm", ansi_foreground(foreground), ansi_background(background));
  console_put(sequence);
}

void console_clear_screen() {
  if (!clearing_on) return;
  console_put("\x1b[2J\x1b[H");
}

int console_width() {
  winsize size;
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool console_both_terminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void console_discard_input() {
  console_answers.start = console_answers.end = 0;
  if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
}

void console_wait_key(int pause_ms) {
  console_flush();
  if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
  termios raw = saved_mode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));  // Ctrl+C is the key
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_mode_on = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  // Keys already on their way are not taken for the answer.
  usleep(static_cast<useconds_t>(pause_ms) * 1000u);
  console_discard_input();
  unsigned char key;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {}
  // A cursor or function key sends more bytes: they belong to this key.
  usleep(30000);
  tcflush(STDIN_FILENO, TCIFLUSH);
  restore_mode();
}

bool console_break_pressed() { return break_pressed != 0; }

// A waiting read here ends at the break by itself (the break pipe).
void console_break_ends_waits(void (*)()) {}

void console_finish() {
  if (colours_on) console_put(RESET_ATTRIBUTES);
  colours_on = false;
  console_flush();
}

int console_screen_failure() {
  console_flush();
  return screen_failure;
}
