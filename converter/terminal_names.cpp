#include "converter/terminal_names.h"

#include "host/terminal.h"
#include "host/terminal_text.h"

std::string name_for_stream(const std::string& name, FILE* stream) {
  return stream_is_terminal(stream) ? text_as_glyphs(name) : name;
}
