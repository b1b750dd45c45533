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

const char* format_title(OutputFormat format) {
  switch (format) {
    case FORMAT_TIFF: return "TIFF";
    case FORMAT_BIT: return "BIT";
    case FORMAT_RLE: return "RLE";
    case FORMAT_IMG: return "IMG";
    case FORMAT_GIF: return "GIF";
    case FORMAT_PCX: return "PCX";
    case FORMAT_PNG: return "PNG";
    case FORMAT_SVG:
    case FORMAT_SVG_CURVES: return "SVG";
    case FORMAT_WPG:
    case FORMAT_NONE: break;
  }
  return "WPG";
}

std::string drop_folder_name(const std::string& drop, OutputFormat format) {
  return drop + " (" + format_title(format) + ")";
}

std::string shown_input_name(const std::string& name) {
  return text_as_glyphs(name_extension(name).empty() ? name + ".art" : name);
}

namespace {

// A C0 or C1 control character (C1 as UTF-8 writes it), or DEL.
bool has_control(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(name[i + 1]) < 0xa0)
      return true;
  }
  return false;
}

}  // namespace

std::string program_input_name(const std::string& name) {
  const std::string input = name_extension(name).empty() ? name + ".art" : name;
  const bool plain = input.find_first_of("/\\") == std::string::npos && !has_control(input) &&
                     lower_ascii(input.substr(0, 4)) != "out.";
  return plain ? input : "IN.art";
}

std::string shown_output_name(const std::string& name, OutputFormat format) {
  const std::string input = name_extension(name).empty() ? name + ".art" : name;
  return text_as_glyphs(put_extension(input, format_extension(format)));
}
