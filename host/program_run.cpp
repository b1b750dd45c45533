#include "host/process_start.h"

int run_program(int argc, char** argv, int (*run)(int argc, const char* const* argv)) {
  process_start();
  const std::vector<std::string> arguments = process_arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return run(static_cast<int>(pointers.size()), pointers.data());
}
