#include "converter/writers/svg_document.h"

#include <cstring>

#include "converter/writers/write_all.h"

namespace {

const char SVG_NAMESPACE[] = "http://www.w3.org/2000/svg";
const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr uint64_t MILLIONTHS = 1000000;

std::string svg_title;

int svg_write_text(const std::string& text, FILE* out) { return write_all(text.data(), text.size(), out); }

// The length of the UTF-8 sequence of a character XML allows that starts
// at `at`, 0 when there is none there.
size_t svg_character_length(const std::string& text, size_t at) {
  const auto byte = [&text](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0u; };
  const unsigned lead = byte(at);
  if (lead >= 0x20 && lead < 0x80) return 1;
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  // U+FFFE and U+FFFF are no XML characters.
  if (lead == 0xEF && byte(at + 1) == 0xBF && byte(at + 2) >= 0xBE) return 0;
  return length;
}

}  // namespace

void svg_set_title(const std::string& name) { svg_title = name; }

std::string svg_title_from_file_name(const std::string& file_name) {
  size_t start = 0;
  for (size_t i = 0; i < file_name.size(); ++i)
    if (file_name[i] == ':' || file_name[i] == '\\' || file_name[i] == '/') start = i + 1;
  const std::string last = file_name.substr(start);
  const size_t dot = last.rfind('.');
  return dot == std::string::npos ? last : last.substr(0, dot);
}

std::string svg_escaped_text(const std::string& name) {
  std::string text;
  for (size_t at = 0; at < name.size();) {
    const size_t length = svg_character_length(name, at);
    if (length == 0) {
      text += REPLACEMENT;
      ++at;
      continue;
    }
    const char c = name[at];
    if (c == '&')
      text += "&amp;";
    else if (c == '<')
      text += "&lt;";
    else if (c == '>')
      text += "&gt;";
    else
      text.append(name, at, length);
    at += length;
  }
  return text;
}

size_t svg_put_integer(char* text, int32_t value) {
  char digits[10];
  size_t count = 0, length = 0;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text[length++] = '-';
  while (count > 0) text[length++] = digits[--count];
  return length;
}

std::string svg_inches(uint32_t pixels, uint16_t density) {
  const uint64_t millionths = (uint64_t{pixels} * MILLIONTHS * 2 + density) / (uint64_t{density} * 2);
  std::string text = std::to_string(millionths / MILLIONTHS);
  uint64_t fraction = millionths % MILLIONTHS;
  if (fraction == 0) return text;
  int places = 6;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  const std::string digits = std::to_string(fraction);
  return text + "." + std::string(static_cast<size_t>(places) - digits.size(), '0') + digits;
}

int svg_document_begin(uint16_t width, uint16_t height, uint16_t x_density, uint16_t y_density, FILE* out) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string text = std::string("<svg xmlns=\"") + SVG_NAMESPACE + "\" width=\"" + svg_inches(width, x_density) +
                     "in\" height=\"" + svg_inches(height, y_density) + "in\" viewBox=\"0 0 " + w + " " + h +
                     "\" preserveAspectRatio=\"none\">\n";
  if (!svg_title.empty()) text += "<title>" + svg_escaped_text(svg_title) + "</title>\n";
  return svg_write_text(text, out);
}

int svg_background(uint16_t width, uint16_t height, int reverse_video, FILE* out) {
  if (!reverse_video) return 1;
  return svg_write_text("<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>\n",
                        out);
}

int svg_path_begin(int reverse_video, FILE* out) {
  const char* text = reverse_video ? "<path fill=\"white\" fill-rule=\"evenodd\" d=\""
                                   : "<path fill=\"black\" fill-rule=\"evenodd\" d=\"";
  return write_all(text, strlen(text), out);
}

int svg_path_end(FILE* out) { return write_all("\"/>\n", 4, out); }

int svg_document_end(FILE* out) { return write_all("</svg>\n", 7, out); }
