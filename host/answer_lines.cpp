#include "host/answer_lines.h"

namespace {

// The longest answer kept, as the PC's line input holds it.
constexpr size_t ANSWER_LIMIT = 255;

// Takes one byte of an answer line: what follows a zero byte, and what lies
// beyond the first 255 bytes, is dropped.
void keep_answer_byte(std::string& line, bool& zero_seen, char byte) {
  if (zero_seen) return;
  if (byte == '\0')
    zero_seen = true;
  else if (line.size() < ANSWER_LIMIT)
    line += byte;
}

}  // namespace

bool take_answer_line(AnswerInput& input, std::string& line, long (*fill)(char* block, size_t size)) {
  line.clear();
  bool any_byte = false, zero_seen = false, cr_waiting = false;
  for (;;) {
    while (input.start < input.end) {
      const char byte = input.block[input.start++];
      any_byte = true;
      if (byte == '\n') return true;  // a CR right before the LF is dropped
      if (cr_waiting) keep_answer_byte(line, zero_seen, '\r');
      cr_waiting = byte == '\r';
      if (!cr_waiting) keep_answer_byte(line, zero_seen, byte);
    }
    if (input.ended) break;
    const long n = fill(input.block, sizeof input.block);
    if (n == FILL_BROKEN) break;
    input.start = 0;
    input.end = n > 0 ? static_cast<size_t>(n) : 0;
    if (n <= 0) input.ended = true;
  }
  if (cr_waiting) keep_answer_byte(line, zero_seen, '\r');
  return input.ended && any_byte;  // a last line without LF still counts
}
