// PUBCVT-THUMBNAILER: a file manager's thumbnail of a First Publisher ART
// picture or a PrintMaster shape library, as an 8-bit grey PNG.
#include <string>
#include <vector>

#include "host/process_start.h"
#include "thumbnailer/thumbnail_run.h"

int main(int argc, char** argv) {
  process_start();
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return run_thumbnailer(static_cast<int>(pointers.size()), pointers.data());
}
