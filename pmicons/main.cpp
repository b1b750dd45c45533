// PMICONS: writes the icons of a PrintMaster icon library as pictures, in
// any of pubcvt's formats, named LIBRARY-N-NAME.
#include <string>
#include <vector>

#include "host/process_start.h"
#include "pmicons/run.h"

int main(int argc, char** argv) {
  process_start();
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return run_pmicons(static_cast<int>(pointers.size()), pointers.data());
}
