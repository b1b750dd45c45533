#include "host/console.h"
#include "host/console_io.h"
#include "host/terminal_text.h"

AnswerInput console_answers;

void console_write(const std::string& text) { console_put(text); }

void console_line_end() { console_put("\n"); }

void console_write_record(const uint8_t* bytes, size_t count) {
  std::string shown;
  for (size_t i = 0; i < count; ++i) shown += cp437_glyph(bytes[i]);
  console_put(shown);
}

void console_write_host_text(const std::string& text) { console_put(text_as_glyphs(text)); }

bool console_read_line(std::string& line) {
  console_flush();
  return take_answer_line(console_answers, line, console_fill);
}
