// icopik's answers and its library-name mapping: answers parse without
// surprises, and no name leads out of the drive root.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "extractor/answers.h"
#include "extractor/drive_c.h"

namespace {

const std::string& drive_root() {
  static const std::string root = [] {
    char pattern[] = "/tmp/icopik-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) abort();
    setenv("ICOPIK_DRIVE_C", pattern, 1);
    return std::string(pattern);
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = drive_root();
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::string name;
  if (parse_text_answer(line, name) && name.size() > line.size()) abort();
  float value = 0;
  if (parse_number_answer(line, value) && std::isnan(value)) abort();

  const std::string path = host_path("c:\\PM\\" + line.substr(0, line.find('\0')) + ".SHP");
  if (path.compare(0, root.size(), root) != 0) abort();
  std::string rest = path.substr(root.size()) + "/";
  for (size_t start = 0, slash; (slash = rest.find('/', start)) != std::string::npos; start = slash + 1)
    if (rest.compare(start, slash - start, "..") == 0) abort();
  return 0;
}
