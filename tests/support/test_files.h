// Small helpers the tests share: temporary directories, whole-file reads
// and writes, hex fixtures and ART pictures built in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

Bytes read_file(const std::string& path);
// Everything written to a stream so far, read back from its start; the
// stream is closed.
Bytes read_back_and_close(FILE* stream);
void write_file(const std::string& path, const Bytes& bytes);
bool file_exists_at(const std::string& path);

// "0A 05 01" (blanks, commas and line ends ignored) to bytes.
Bytes hex(const std::string& text);
std::string to_hex(const Bytes& bytes);
Bytes repeat(uint8_t value, size_t count);
Bytes concat(std::initializer_list<Bytes> parts);

// A black-and-white picture, true for black.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<bool> black;
  bool at(int x, int y) const {
    return black[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// An ART file holding the picture: stored 0 is black, rows padded to even
// length with `filler`, and the unused bits of each row's last byte set to
// `edge_bits` (they must not matter).
Bytes make_art(const Picture& picture, uint8_t filler = 0x5A, bool edge_bits = true);
// An ART header followed by the given row data as it is.
Bytes art_file(uint16_t width, uint16_t height, const Bytes& data);

// Pictures with structure: random noise and a few shapes.
Picture random_picture(int width, int height, unsigned seed, int black_percent = 50);
Picture shapes_picture(int width, int height);

// A row of `length` bytes for the row coders' tests, made of runs of 0x00,
// 0xFF or any byte, each 1 to `longest_run` long, among single bytes of any
// value: of every `kinds` bytes drawn, 3 start a run (more kinds, longer
// literals).
Bytes random_run_row(std::mt19937& random, size_t length, unsigned kinds, size_t longest_run);
