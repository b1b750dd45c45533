#include "rescue/output_names.h"

#include "converter/command_line.h"
#include "host/terminal_text.h"
#include "rescue/path_parts.h"

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One part of a path with what could act on it taken out: a leading drive
// letter, and control characters (each "_").
std::string safe_part(const std::string& part) {
  std::string safe;
  size_t from = part.size() >= 2 && is_ascii_letter(part[0]) && part[1] == ':' ? 2 : 0;
  for (size_t i = from; i < part.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(part[i]);
    safe += c < 0x20 || c == 0x7f ? '_' : part[i];
  }
  return safe;
}

}  // namespace

std::string lower_name(const std::string& path) { return lower_ascii(path); }

std::string safe_output_path(const std::string& path) { return joined_path(path_parts(path, "/\\", safe_part)); }

std::string unique_output_path(const std::string& path, std::set<std::string>& taken) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const bool split = dot != std::string::npos && (slash == std::string::npos ? dot > 0 : dot > slash + 1);
  const std::string stem = split ? path.substr(0, dot) : path;
  const std::string extension = split ? path.substr(dot) : "";
  std::string unique = path;
  for (int n = 2; taken.count(lower_name(unique)) != 0; ++n) unique = stem + " (" + std::to_string(n) + ")" + extension;
  taken.insert(lower_name(unique));
  return unique;
}

std::string drop_name(const std::string& label) {
  const std::string top = label.substr(0, label.find('/'));
  const size_t dot = top.rfind('.');
  return dot == std::string::npos ? top : top.substr(0, dot);
}

const char* format_title(OutputFormat format) { return format_entry(format).title; }

std::string drop_folder_name(const std::string& drop, OutputFormat format) {
  return drop + " (" + format_title(format) + ")";
}

std::string shown_input_name(const std::string& name) {
  return text_as_glyphs(name_extension(name).empty() ? name + ".art" : name);
}

std::string shown_output_name(const std::string& name, OutputFormat format) {
  const std::string input = name_extension(name).empty() ? name + ".art" : name;
  return text_as_glyphs(put_extension(input, format_entry(format).extension));
}
