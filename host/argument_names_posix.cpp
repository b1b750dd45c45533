#include "host/argument_names.h"

#include <sys/stat.h>

#include <cstring>

bool slash_argument_is_name(const char* argument, bool own_switch) {
  if (std::strchr(argument + 1, '/') != nullptr) return true;
  struct stat status;
  return !own_switch && stat(argument, &status) == 0;
}
