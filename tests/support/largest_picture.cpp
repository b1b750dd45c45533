#include "tests/support/largest_picture.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

bool write_largest_art(const std::string& path, const std::vector<Bytes>& first_rows) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const uint8_t header[8] = {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};
  bool ok = fwrite(header, 1, sizeof header, file) == sizeof header;
  for (const Bytes& row : first_rows) ok = ok && row.size() == 8192 && fwrite(row.data(), 1, row.size(), file) == 8192;
  ok = fclose(file) == 0 && ok;
  return ok && truncate(path.c_str(), 8 + 8192L * 65535) == 0;
}

long peak_resident_kilobytes(const std::string& time_output) {
  const std::string label = "Maximum resident set size (kbytes): ";
  const size_t at = time_output.find(label);
  return at == std::string::npos ? -1 : std::stol(time_output.substr(at + label.size()));
}
