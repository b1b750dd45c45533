#include "host/key_wait.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "host/ending_signals.h"

namespace {

constexpr unsigned char KEY_ESCAPE = 0x1B;
constexpr unsigned char KEY_CTRL_C = 0x03;
// The bytes of one escape sequence arrive together; a lone Escape key is
// followed by silence.
constexpr int SEQUENCE_GAP_MS = 40;

// The terminal's mode before the key wait, put back on every way out.
termios saved_mode;
volatile sig_atomic_t raw_mode_on = 0;

void restore_mode() {
  if (raw_mode_on) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  raw_mode_on = 0;
}

bool read_byte(unsigned char& byte, int timeout_ms) {
  if (timeout_ms >= 0) {
    pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
  }
  return read(STDIN_FILENO, &byte, 1) == 1;
}

// Consumes the rest of an escape sequence: ESC [ params final, ESC O x, or
// ESC x for an Alt chord.
void consume_escape_sequence() {
  unsigned char byte = 0;
  if (!read_byte(byte, SEQUENCE_GAP_MS)) return;
  if (byte == '[') {
    while (read_byte(byte, SEQUENCE_GAP_MS))
      if (byte >= 0x40 && byte <= 0x7E) return;
  } else if (byte == 'O') {
    read_byte(byte, SEQUENCE_GAP_MS);
  }
}

}  // namespace

bool wait_for_key() {
  // Someone who sent the help to a file or a pipe cannot see the prompt.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return true;
  if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return true;
  catch_ending_signals(restore_mode, 0);
  termios raw = saved_mode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_mode_on = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char key = 0;
  bool got = read_byte(key, -1);
  if (got && key == KEY_ESCAPE) consume_escape_sequence();
  restore_mode();
  return !(got && key == KEY_CTRL_C);
}
