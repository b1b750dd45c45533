// Bytes split into arguments at zero bytes through the argument parser and
// the name rules: names are kept whole and always end up with an
// extension, and the format always follows the output extension.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/command_line.h"
#include "host/argument_names.h"
#include "host/picture_files.h"

namespace {

// A name as the parser reads one: no switch character first, or a "/"
// first where the host takes the argument for a path.
bool is_name(const std::string& argument) {
  if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) return true;
  return argument[0] == '/' && slash_argument_is_name(argument.c_str(), is_converter_switch(argument.c_str()));
}

bool is_known_switch(const std::string& argument) {
  if (is_name(argument) || argument == "--") return true;
  if (argument.size() < 2) return false;
  const char c = argument[1];
  return c == 'x' || c == 'X' || c == 'y' || c == 'Y' || c == 'v' || c == 'V' || c == 'f' || c == 'F';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments = {"pubcvt"};
  std::string current;
  for (size_t i = 0; i < size && arguments.size() < 16; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (arguments.size() < 16) arguments.push_back(current);
  std::vector<const char*> argv;
  bool switches_ended = false;
  for (const std::string& a : arguments) {
    switches_ended = switches_ended || a == "--";
    if (!switches_ended && !is_known_switch(a)) return 0;  // an unknown switch ends the program, as it should
    argv.push_back(a.c_str());
  }
  ConversionJob job;
  parse_arguments(static_cast<int>(argv.size()), argv.data(), job);
  // Names are never cut: the input name holds its whole argument, as the host spells it.
  bool after_end = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (!after_end && a == "--") {
      after_end = true;
      continue;
    }
    if (after_end || is_name(a)) {
      const std::string host = host_file_name(a);
      if (job.input_name.compare(0, host.size(), host) != 0) abort();
      break;
    }
  }
  if (job.names_seen > 0 && name_extension(job.input_name).empty()) abort();
  if (job.names_seen > 0 && name_extension(job.output_name).empty()) abort();
  const std::string extension = name_extension(job.output_name);
  const char* expected = "wpg";
  switch (job.format) {
    case FORMAT_TIFF: expected = "tif"; break;
    case FORMAT_BIT: expected = "bit"; break;
    case FORMAT_RLE: expected = "rle"; break;
    case FORMAT_IMG: expected = "img"; break;
    case FORMAT_GIF: expected = "gif"; break;
    case FORMAT_PCX: expected = "pcx"; break;
    case FORMAT_PNG: expected = "png"; break;
    case FORMAT_SVG: expected = "svg"; break;
    case FORMAT_SVG_CURVES: expected = "svg"; break;
    default:
      if (extension == "tif" || extension == "bit" || extension == "rle" || extension == "img" || extension == "gif" ||
          extension == "pcx" || extension == "png" || extension == "svg")
        abort();
  }
  if (job.format != FORMAT_WPG && extension != expected) abort();
  return 0;
}
