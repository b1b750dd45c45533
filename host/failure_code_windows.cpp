#include "host/failure_code.h"

#include <windows.h>

#include <cerrno>

// msvcrt leaves errno at 0 for a write into a closed pipe: the pipe's own
// code is taken then, and only that one, since an older code may linger.
int system_failure_code() {
  if (errno != 0) return errno;
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? EPIPE : 0;
}
