/*
 * Turns the argument list into the names, densities and format of a ConversionJob. parse_arguments
 * goes through it once: switches go straight into the job, the first name sets both input and
 * output, and a second replaces the output name or sends the file to a folder. The format is
 * settled only after the loop, because a request may stand before or after the names. A request
 * works mostly through the output name, whose extension then picks the format.
 */
#include "converter/command_line.h"

#include "converter/fatal_error.h"
#include "host/argument_names.h"
#include "host/picture_files.h"

namespace {

const char INPUT_EXTENSION[] = "art";
// WPG's: what a name without an extension gets.
const char* default_output_extension() { return format_entry(FORMAT_NONE).extension; }

bool is_path_separator(char c) { return c == ':' || c == '\\' || c == '/'; }

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void take_input_name(const char* argument, ConversionJob& job) {
  std::string name = host_file_name(argument);
  if (name_extension(name).empty()) name += std::string(".") + INPUT_EXTENSION;
  job.input_name = name;
  // A lone input name is enough for a run, as the output name is derived from it here.
  job.output_name = put_extension(name, default_output_extension());
}

// "." and "..", alone or after a folder, are folders too.
bool names_a_folder(const std::string& name) {
  // back() must not be called on an empty string.
  if (name.empty()) return false;
  if (is_path_separator(name.back())) return true;
  const std::string last = file_part(name);
  return last == "." || last == "..";
}

// Must follow take_input_name, since a folder is joined to the output name already in the job:
// ".." after pic.art gives "../pic." and the default extension.
void take_output_name(const char* argument, ConversionJob& job) {
  std::string name = host_file_name(argument);
  if (names_a_folder(name)) {
    if (!is_path_separator(name.back())) name += '/';
    // A directory or drive: the file keeps its whole name and goes there.
    job.output_name = name + file_part(job.output_name);
  } else {
    job.output_name = name;
  }
  if (name_extension(job.output_name).empty())
    job.output_name = put_extension(job.output_name, default_output_extension());
}

}  // namespace

bool is_converter_switch(const char* argument) {
  if (argument[0] != '/' && argument[0] != '-') return false;
  // A lone "/" or "-" has the terminating zero here, which matches no letter.
  const char letter = ascii_upper(argument[1]);
  return letter == 'X' || letter == 'Y' || letter == 'V' || letter == 'F';
}

bool is_switch_argument(const char* argument, bool own_switch) {
  if (argument[0] == '-') return true;
  return argument[0] == '/' && !slash_argument_is_name(argument, own_switch);
}

void take_switch(const char* argument, ConversionJob& job) {
  switch (ascii_upper(argument[1])) {
    // "/x" without digits stores 0, the same as not given; a repeated switch overwrites the
    // earlier value.
    case 'X': job.given_x_density = parse_density(argument + 2); return;
    case 'Y': job.given_y_density = parse_density(argument + 2); return;
    case 'V': job.reverse_video = true; return;
    case 'F': {
      // Any other letter, or none, leaves the request as it was.
      const FormatEntry* asked = format_by_letter(argument[2]);
      if (asked != nullptr) job.requested_format = asked->format;
      return;
    }
    // Reached by "-q" or a lone "-", since is_switch_argument takes everything that starts with
    // "-".
    default: fatal_error(ERROR_UNKNOWN_SWITCH, Cause::UnknownSwitch, argument);
  }
}

std::string name_extension(const std::string& name) {
  // Counts down with i one past the character looked at, because an unsigned index cannot go below
  // 0.
  for (size_t i = name.size(); i > 0; --i) {
    char c = name[i - 1];
    if (is_path_separator(c)) return "";
    // "a.tiff" gives "tif"; for a final dot i equals the size, which substr accepts and answers
    // with an empty string.
    if (c == '.') return name.substr(i, 3);
  }
  return "";
}

std::string put_extension(const std::string& name, const char* extension) {
  size_t keep = name.size();
  for (size_t i = name.size(); i > 0; --i) {
    char c = name[i - 1];
    if (is_path_separator(c)) break;  // as name_extension: a dot before a ":" is no extension's
    if (c == '.') {
      // Drops the old dot as well; in "dir.x/pic" the loop stops at "/" first and the whole name
      // is kept.
      keep = i - 1;
      break;
    }
  }
  return name.substr(0, keep) + "." + extension;
}

std::string file_part(const std::string& name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (is_path_separator(name[i])) start = i + 1;
  // A name that ends in a separator gives an empty string.
  return name.substr(start);
}

int16_t parse_density(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f' || *p == '\r' || *p == '\n') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  uint16_t value = 0;
  // The product is computed in unsigned int and then cut to 16 bits, so 65537 becomes 1.
  for (; *p >= '0' && *p <= '9'; ++p) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

void parse_arguments(int argc, const char* const* argv, ConversionJob& job) {
  bool switches_ended = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // Tested before the switches, as take_switch would end the program on "--".
    if (!switches_ended && argument[0] == '-' && argument[1] == '-' && argument[2] == '\0') {
      switches_ended = true;  // every argument after "--" is a name, "/v" and "-v.art" too
    } else if (!switches_ended && is_switch_argument(argument, is_converter_switch(argument))) {
      take_switch(argument, job);
    } else if (job.names_seen == 0) {
      take_input_name(argument, job);
      job.names_seen = 1;
    } else if (job.names_seen == 1) {
      take_output_name(argument, job);
      // Further names match no branch and are ignored.
      job.names_seen = 2;
    }
  }
  // A WPG request leaves the name alone, so an output name ending in .tif keeps its extension and
  // that decides.
  if (job.requested_format != FORMAT_NONE && job.requested_format != FORMAT_WPG)
    job.output_name = put_extension(job.output_name, format_entry(job.requested_format).extension);
  const FormatEntry* named = format_by_extension(name_extension(job.output_name).c_str());
  // An extension that no format has means WPG, and the name stays as given.
  job.format = named != nullptr ? named->format : FORMAT_WPG;
  // ".svg" is the exact outlines; the traced ones share it and are asked for by /fc.
  if (job.format == FORMAT_SVG && job.requested_format == FORMAT_SVG_CURVES) job.format = FORMAT_SVG_CURVES;
}
