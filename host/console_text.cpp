#include "host/console.h"
#include "host/console_io.h"
#include "host/terminal_text.h"

#include <vector>

AnswerInput console_answers;

void console_write(const std::string& text) { console_put(text); }

void console_line_end() { console_put("\n"); }

namespace {

// A byte's glyph in UTF-8: one to three bytes.
struct Glyph {
  char bytes[3];
  uint8_t length;
};

}  // namespace

void console_write_record(const uint8_t* bytes, size_t count) {
  // Every byte's glyph, made once: a listing may show millions of records.
  static const std::vector<Glyph> glyphs = [] {
    std::vector<Glyph> table(256);
    for (size_t b = 0; b < 256; ++b) {
      const std::string glyph = cp437_glyph(static_cast<uint8_t>(b));
      glyph.copy(table[b].bytes, sizeof table[b].bytes);
      table[b].length = static_cast<uint8_t>(glyph.size());
    }
    return table;
  }();
  std::string shown(3 * count, ' ');
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    const Glyph& glyph = glyphs[bytes[i]];
    for (uint8_t j = 0; j < glyph.length; ++j) shown[at++] = glyph.bytes[j];
  }
  shown.resize(at);
  console_put(shown);
}

void console_write_host_text(const std::string& text) { console_put(text_as_glyphs(text)); }

bool console_read_line(std::string& line) {
  console_flush();
  return take_answer_line(console_answers, line, console_fill);
}
