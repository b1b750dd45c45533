#include "host/terminal.h"

#include <unistd.h>

bool stream_is_terminal(FILE* stream) { return isatty(fileno(stream)) != 0; }

bool write_text(FILE* stream, const std::string& text) {
  return fwrite(text.data(), 1, text.size(), stream) == text.size();
}
