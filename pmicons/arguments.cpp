#include "pmicons/arguments.h"

#include "converter/command_line.h"
#include "pmicons/messages.h"

namespace {

// Digits only, at least one; a value past 32 bits stays at the largest.
bool parse_number(const std::string& text, uint32_t& value) {
  if (text.empty()) return false;
  uint64_t sum = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    sum = sum * 10 + static_cast<uint64_t>(c - '0');
    if (sum > 0xFFFFFFFFu) sum = 0xFFFFFFFFu;
  }
  value = static_cast<uint32_t>(sum);
  return true;
}

bool is_overwrite_switch(const char* argument) {
  return (argument[1] == 'o' || argument[1] == 'O') && argument[2] == '\0';
}

void take_name(const std::string& argument, PmiconsRequest& request) {
  IconRange range;
  if (request.library.empty()) {
    request.library = argument;
  } else if (parse_icon_range(argument, range)) {
    request.ranges.push_back(range);
  } else if (request.folder.empty()) {
    request.folder = argument;
  } else {
    pmicons_fail(two_folders_text(request.folder, argument));
  }
}

}  // namespace

bool parse_icon_range(const std::string& text, IconRange& range) {
  const size_t dash = text.find('-');
  range.first_text = text.substr(0, dash);
  range.last_text = dash == std::string::npos ? range.first_text : text.substr(dash + 1);
  return parse_number(range.first_text, range.first) && parse_number(range.last_text, range.last);
}

void parse_pmicons_arguments(int argc, const char* const* argv, PmiconsRequest& request) {
  bool switches_ended = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!switches_ended && argument[0] == '-' && argument[1] == '-' && argument[2] == '\0') {
      switches_ended = true;
    } else if (!switches_ended &&
               is_switch_argument(
                   argument, is_converter_switch(argument) || (argument[0] == '/' && is_overwrite_switch(argument)))) {
      if (is_overwrite_switch(argument))
        request.replace = true;
      else
        take_switch(argument, request.job);
    } else {
      take_name(argument, request);
    }
  }
}
