#include "tests/support/test_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

Bytes read_file(const std::string& path) {
  Bytes bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return bytes;
}

Bytes read_back_and_close(FILE* stream) {
  Bytes bytes;
  fflush(stream);
  rewind(stream);
  int c;
  while ((c = getc(stream)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  fclose(stream);
  return bytes;
}

void write_file(const std::string& path, const Bytes& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool file_exists_at(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  fclose(f);
  return true;
}

Bytes hex(const std::string& text) {
  Bytes bytes;
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0) throw std::runtime_error("odd hex digit count");
  return bytes;
}

std::string to_hex(const Bytes& bytes) {
  std::string text;
  char buffer[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
    if (i > 0) text += ' ';
    text += buffer;
  }
  return text;
}

Bytes repeat(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes art_file(uint16_t width, uint16_t height, const Bytes& data) {
  Bytes art(8 + data.size());
  const uint8_t header[8] = {0,    0,    static_cast<uint8_t>(width),  static_cast<uint8_t>(width >> 8),
                             0x34, 0x12, static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  std::copy(header, header + 8, art.begin());
  std::copy(data.begin(), data.end(), art.begin() + 8);
  return art;
}

Bytes make_art(const Picture& picture, uint8_t filler, bool edge_bits) {
  const size_t row_length = (static_cast<size_t>(picture.width) + 7) / 8;
  Bytes data;
  for (int y = 0; y < picture.height; ++y) {
    for (size_t byte = 0; byte < row_length; ++byte) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = static_cast<int>(byte * 8) + bit;
        const bool white = x < picture.width ? !picture.at(x, y) : edge_bits;
        if (white) bits = static_cast<uint8_t>(bits | (0x80 >> bit));
      }
      data.push_back(bits);
    }
    if (row_length % 2 != 0) data.push_back(filler);
  }
  return art_file(static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height), data);
}

Picture random_picture(int width, int height, unsigned seed, int black_percent) {
  Picture p;
  p.width = width;
  p.height = height;
  std::mt19937 random(seed);
  p.black.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < p.black.size(); ++i) p.black[i] = static_cast<int>(random() % 100) < black_percent;
  return p;
}

Picture shapes_picture(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.black.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 3, dy = y - height / 2;
      const bool disc = dx * dx + dy * dy < (height / 3) * (height / 3);
      const bool bar = x > width / 2 && x < width / 2 + 5;
      const bool corner = x < 4 && y < 2;  // marks the top left
      p.black[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = disc || bar || corner;
    }
  return p;
}

Bytes random_run_row(std::mt19937& random, size_t length, unsigned kinds, size_t longest_run) {
  Bytes row;
  while (row.size() < length) {
    const unsigned kind = static_cast<unsigned>(random() % kinds);
    const size_t count = kind < 3 ? 1 + random() % longest_run : 1;
    const uint8_t value = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(random());
    row.insert(row.end(), count, value);
  }
  row.resize(length);
  return row;
}
