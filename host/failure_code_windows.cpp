#include "host/failure_code.h"

#include <windows.h>

#include <cerrno>

// msvcrt has no errno for a write into a closed pipe (it leaves 0 or
// EINVAL; Windows says ERROR_NO_DATA, wine ERROR_PIPE_NOT_CONNECTED): the
// pipe's own code is taken first. No other code of the
// system's is, since an older one may linger there.
int system_failure_code() {
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED) return EPIPE;
  return errno;
}
