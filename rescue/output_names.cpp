#include "rescue/output_names.h"

#include <cstdint>
#include <vector>

#include "converter/command_line.h"
#include "host/terminal_text.h"
#include "rescue/path_parts.h"

namespace {

constexpr size_t LONGEST_PART = 120;  // characters of one name in a path
constexpr size_t LONGEST_PATH = 240;  // UTF-16 units of a whole path, within Windows' 260

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The bytes of the UTF-8 character that starts at text[at]: a byte that
// starts none counts as a character of its own.
size_t character_bytes(const std::string& text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf8 ? 4 : 1;
  if (at + length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 1;
  return length;
}

uint32_t code_point(const std::string& text, size_t at, size_t length) {
  static const unsigned char LEAD_BITS[] = {0, 0xff, 0x1f, 0x0f, 0x07};
  uint32_t value = static_cast<unsigned char>(text[at]) & LEAD_BITS[length];
  for (size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3fu);
  return value;
}

size_t character_count(const std::string& text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += character_bytes(text, at)) ++count;
  return count;
}

// How long Windows (and a browser's string) takes the text to be: a
// character past U+FFFF is two units.
size_t utf16_length(const std::string& text) {
  size_t units = 0;
  for (size_t at = 0; at < text.size(); at += character_bytes(text, at))
    units += character_bytes(text, at) == 4 ? 2u : 1u;
  return units;
}

// The first `count` characters of `text`.
std::string first_characters(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t n = 0; n < count && at < text.size(); ++n) at += character_bytes(text, at);
  return text.substr(0, at);
}

// Windows' names of devices, which no file may have, whatever its extension.
bool names_a_device(const std::string& name) {
  const std::string stem = lower_ascii(name.substr(0, name.find('.')));
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
    if (stem == device) return true;
  if (stem.compare(0, 3, "com") != 0 && stem.compare(0, 3, "lpt") != 0) return false;
  const std::string number = stem.substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xc2\xb9" || number == "\xc2\xb2" ||
         number == "\xc2\xb3";
}

// A lower-case letter's code point for the capitals of the Latin, Greek and
// Cyrillic letters a disk's names show (code page 437's glyphs among them).
uint32_t folded_letter(uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7) || (c >= 0x391 && c <= 0x3a9 && c != 0x3a2) ||
      (c >= 0x410 && c <= 0x42f))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40f) return c + 0x50;
  if (c == 0x178) return 0xff;
  const bool even_capital = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14a && c <= 0x177);
  const bool odd_capital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
  if ((even_capital && c % 2 == 0) || (odd_capital && c % 2 == 1)) return c + 1;
  return c;
}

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

std::string lower_name(const std::string& path) {
  std::string lower;
  for (size_t at = 0; at < path.size();) {
    const size_t length = character_bytes(path, at);
    const uint32_t c = code_point(path, at, length);
    if (length == 4 || folded_letter(c) == c)
      lower.append(path, at, length);
    else
      append_utf8(lower, static_cast<char16_t>(folded_letter(c)));
    at += length;
  }
  return lower;
}

std::string safe_file_name(const std::string& name) {
  std::string safe;
  for (const char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    safe += b < 0x20 || b == 0x7f || std::string("<>:\"/\\|?*").find(c) != std::string::npos ? '_' : c;
  }
  for (size_t end = safe.size(); end > 0 && (safe[end - 1] == '.' || safe[end - 1] == ' '); --end) safe[end - 1] = '_';
  if (names_a_device(safe)) safe = "_" + safe;
  if (character_count(safe) > LONGEST_PART) {
    const size_t dot = safe.rfind('.');
    const bool keeps = dot != std::string::npos && dot > 0 && utf16_length(safe.substr(dot)) <= 10;
    const std::string extension = keeps ? safe.substr(dot) : "";
    safe = first_characters(safe, LONGEST_PART - character_count(extension)) + extension;
  }
  return safe;
}

std::string safe_output_path(const std::string& path) {
  std::vector<std::string> parts = path_parts(path, "/\\", safe_part);
  for (std::string& part : parts) part = safe_file_name(part);
  while (parts.size() > 1 && utf16_length(joined_path(parts)) > LONGEST_PATH) parts.erase(parts.begin());
  return joined_path(parts);
}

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
  return text_as_glyphs(put_extension(input, format_entry(format).extension));
}
