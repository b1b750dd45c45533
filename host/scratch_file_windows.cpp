#include "host/scratch_file.h"

#include <windows.h>

#include <cerrno>

#include "host/wide_text_windows.h"

// msvcrt's tmpfile makes its file in the root of the drive, which a user
// may not write to: the user's temporary folder instead, the file kept in
// memory where it can be ("T") and deleted when closed ("D").
FILE* open_scratch_file() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"pic", 0, name) == 0) {
    errno = errno_of_windows_error(GetLastError());
    return nullptr;
  }
  FILE* stream = _wfopen(name, L"w+bTD");
  if (stream == nullptr) DeleteFileW(name);
  return stream;
}
