#include "pubcvt-rescue/rescue_report.h"

#include <cstdio>

#include "host/terminal_text.h"

namespace {

// A JSON string: quotes, backslashes and control characters escaped; bytes
// that are not UTF-8 shown as their glyphs first.
std::string json_text(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (b < 0x20) {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\u%04x", b);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

}  // namespace

std::string report_line(const std::string& input, const std::string& folder, const DropOutcome& outcome) {
  std::string line =
      "{\"input\":" + json_text(text_as_glyphs(input)) + ",\"folder\":" + json_text(text_as_glyphs(folder));
  line += ",\"pictures\":" + std::to_string(outcome.pictures);
  line += ",\"not_converted\":" + std::to_string(outcome.not_converted);
  line += ",\"libraries\":" + std::to_string(outcome.libraries);
  line += ",\"icons\":" + std::to_string(outcome.icons);
  line += ",\"skipped\":" + std::to_string(outcome.skipped);
  line += ",\"left_out\":[";
  for (size_t i = 0; i < outcome.left_out.size(); ++i)
    line += std::string(i ? "," : "") + "{\"path\":" + json_text(outcome.left_out[i].path) +
            ",\"why\":" + json_text(outcome.left_out[i].why) + "}";
  return line + "]}";
}
