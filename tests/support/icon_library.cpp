#include "tests/support/icon_library.h"

Bytes name_record(const std::string& text) {
  Bytes record(text.begin(), text.end());
  record.resize(16, 0);
  return record;
}

Bytes shape_record(int k) {
  Bytes record(577);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(k * 31 + static_cast<int>(i));
  return record;
}

void write_library(const std::string& directory, const std::string& base, const std::vector<std::string>& names) {
  Bytes sdr, shp;
  for (size_t k = 0; k < names.size(); ++k) {
    const Bytes name = name_record(names[k]);
    const Bytes shape = shape_record(static_cast<int>(k) + 1);
    sdr.insert(sdr.end(), name.begin(), name.end());
    shp.insert(shp.end(), shape.begin(), shape.end());
  }
  write_file(directory + "/" + base + ".SDR", sdr);
  write_file(directory + "/" + base + ".SHP", shp);
}
