// The failure codes of the Windows host: a closed pipe is 32 whichever of
// its codes Windows (ERROR_NO_DATA) or wine (ERROR_PIPE_NOT_CONNECTED, or
// ERROR_BROKEN_PIPE) leaves; any other call's code is errno's.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

#include "host/failure_code.h"

namespace {

TEST(WindowsFailureCodes, PipeCodesAreAClosedPipe) {
  const struct {
    DWORD last_error;
    int error_number;
    int code;
  } cases[] = {
      {ERROR_NO_DATA, 0, EPIPE},         {ERROR_PIPE_NOT_CONNECTED, EINVAL, EPIPE},
      {ERROR_BROKEN_PIPE, 0, EPIPE},     {ERROR_ACCESS_DENIED, EACCES, EACCES},
      {ERROR_DISK_FULL, ENOSPC, ENOSPC}, {ERROR_SUCCESS, 0, 0},
  };
  for (const auto& c : cases) {
    SetLastError(c.last_error);
    errno = c.error_number;
    EXPECT_EQ(system_failure_code(), c.code) << c.last_error;
  }
}

}  // namespace
