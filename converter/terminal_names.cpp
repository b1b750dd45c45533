#include "converter/terminal_names.h"

#include "host/terminal.h"
#include "host/terminal_text.h"

std::string name_as_glyphs(const std::string& name) { return text_as_glyphs(name); }

std::string name_for_stream(const std::string& name, FILE* stream) {
  return stream_is_terminal(stream) ? name_as_glyphs(name) : name;
}
