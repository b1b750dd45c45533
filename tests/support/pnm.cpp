#include "tests/support/pnm.h"

#include <cctype>
#include <cstdio>

namespace {

// Skips blanks and comments, then reads a decimal number.
bool read_number(const Bytes& data, size_t& at, int& value) {
  while (at < data.size()) {
    if (data[at] == '#') {
      while (at < data.size() && data[at] != '\n') ++at;
    } else if (isspace(data[at])) {
      ++at;
    } else {
      break;
    }
  }
  if (at >= data.size() || !isdigit(data[at])) return false;
  value = 0;
  while (at < data.size() && isdigit(data[at])) value = value * 10 + (data[at++] - '0');
  return true;
}

}  // namespace

Picture read_pnm(const std::string& path, bool pure_black_only) {
  Picture picture;
  const Bytes data = read_file(path);
  if (data.size() < 3 || data[0] != 'P') return picture;
  const char kind = static_cast<char>(data[1]);
  size_t at = 2;
  int width = 0, height = 0, max_value = 1;
  if (!read_number(data, at, width) || !read_number(data, at, height)) return picture;
  if (kind != '4' && !read_number(data, at, max_value)) return picture;
  ++at;  // the single blank before the raster
  picture.width = width;
  picture.height = height;
  picture.black.assign(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  const size_t sample_bytes = max_value > 255 ? 2 : 1;
  auto sample = [&](size_t& pos) -> int {
    int v = data[pos++];
    if (sample_bytes == 2) v = v * 256 + data[pos++];
    return v;
  };
  for (int y = 0; y < height; ++y) {
    const size_t row_start = at;
    for (int x = 0; x < width; ++x) {
      bool black = false;
      if (kind == '4') {
        const size_t byte = row_start + static_cast<size_t>(x / 8);
        if (byte >= data.size()) return Picture{};
        black = (data[byte] >> (7 - x % 8)) & 1;
      } else if (kind == '5') {
        if (at + sample_bytes > data.size()) return Picture{};
        const int v = sample(at);
        black = pure_black_only ? v == 0 : v * 2 < max_value;
      } else if (kind == '6') {
        if (at + 3 * sample_bytes > data.size()) return Picture{};
        const int r = sample(at), g = sample(at), b = sample(at);
        black = pure_black_only ? (r | g | b) == 0 : (r * 299 + g * 587 + b * 114) * 2 < max_value * 1000;
      } else {
        return Picture{};
      }
      picture.black[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = black;
    }
    if (kind == '4') at = row_start + static_cast<size_t>((width + 7) / 8);
  }
  return picture;
}

void write_pbm(const Picture& picture, const std::string& path) {
  std::string header = "P4\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
  Bytes data(header.begin(), header.end());
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; x += 8) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8 && x + bit < picture.width; ++bit)
        if (picture.at(x + bit, y)) bits = static_cast<uint8_t>(bits | (0x80 >> bit));
      data.push_back(bits);
    }
  write_file(path, data);
}

std::string picture_difference(const Picture& expected, const Picture& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (expected.at(x, y) != actual.at(x, y))
        return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
               (actual.at(x, y) ? "black" : "white");
  return "";
}
