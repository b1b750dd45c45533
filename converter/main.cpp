// PUBCVT: converts one PFS: First Publisher ART picture into WPG, TIFF,
// Lotus Manuscript BIT or RLE, GEM IMG, GIF87a, PCX or PNG.
#include "converter/conversion_run.h"
#include "host/process_start.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  process_start();
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return run_conversion(static_cast<int>(pointers.size()), pointers.data());
}
