#include "pubcvt-rescue/rescue_arguments.h"

#include <cstdlib>

#include "converter/command_line.h"
#include "pubcvt-rescue/messages.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "/j4": a number of workers from 1 to 1024.
bool take_workers(const char* digits, unsigned& workers) {
  if (*digits < '0' || *digits > '9') return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits, &end, 10);
  if (*end != '\0' || value < 1 || value > 1024) return false;
  workers = static_cast<unsigned>(value);
  return true;
}

// The letters of pubcvt-rescue's own switches: pubcvt's, /j, /o and /r.
bool is_rescue_switch(const std::string& argument) {
  const char letter = upper(argument[1]);
  return is_converter_switch(argument.c_str()) || letter == 'J' || letter == 'O' || letter == 'R';
}

}  // namespace

bool parse_rescue_arguments(int argc, const char* const* argv, RescueRequest& request, std::string& problem) {
  std::vector<std::string> names;
  bool switches_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!switches_ended && argument == "--") {
      switches_ended = true;
      continue;
    }
    // A "/" that begins a path is no switch (host/argument_names.h).
    if (switches_ended || argument.size() < 2 || !is_switch_argument(argument.c_str(), is_rescue_switch(argument))) {
      names.push_back(argument);
      continue;
    }
    const char letter = upper(argument[1]);
    if (letter == 'X' || letter == 'Y' || letter == 'V' || letter == 'F') {
      take_switch(argument.c_str(), request.job);  // pubcvt's own reading of them
      request.switches.push_back(argument);
    } else if (letter == 'J' && take_workers(argument.c_str() + 2, request.workers)) {
    } else if (letter == 'O' && argument.size() == 2) {
      request.replace = true;
    } else if (letter == 'R' && argument.size() == 2 && i + 1 < argc) {
      request.report = argv[++i];
    } else {
      problem = unknown_switch_text(argument);
      return false;
    }
  }
  if (names.size() < 2) {
    problem = RESCUE_USAGE;
    return false;
  }
  request.folder = names.back();
  names.pop_back();
  request.inputs = names;
  return true;
}

OutputFormat rescue_format(const RescueRequest& request) {
  return request.job.requested_format != FORMAT_NONE ? request.job.requested_format : FORMAT_WPG;
}
