#include "converter/writers/vector_ops.h"

namespace {

VectorPaths available_paths() {
#if WRITERS_VECTOR
  __builtin_cpu_init();  // this may run before the library's own constructors
  return {true, __builtin_cpu_supports("ssse3") != 0};
#else
  return {false, false};
#endif
}

}  // namespace

VectorPaths vector_paths = available_paths();

void vector_force_portable(bool portable) { vector_paths = portable ? VectorPaths{false, false} : available_paths(); }
