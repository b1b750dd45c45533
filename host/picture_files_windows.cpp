#include "host/picture_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "host/wide_text_windows.h"

namespace {

bool is_directory(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Volume and file index: msvcrt's fstat gives every file inode 0.
bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION a_info, b_info;
  return GetFileInformationByHandle(a, &a_info) && GetFileInformationByHandle(b, &b_info) &&
         a_info.dwVolumeSerialNumber == b_info.dwVolumeSerialNumber && a_info.nFileIndexHigh == b_info.nFileIndexHigh &&
         a_info.nFileIndexLow == b_info.nFileIndexLow;
}

}  // namespace

// "\" and "/" both separate folders here already.
std::string host_file_name(const std::string& name) { return name; }

// Names compare ignoring letter case on Windows: the file found is the one
// DOS would find, with no search of its own.
FILE* open_input_file(const std::string& name) {
  const std::wstring wide = widen(name);
  if (is_directory(wide)) {
    errno = EISDIR;
    return nullptr;
  }
  return _wfopen(wide.c_str(), L"rb");
}

FILE* open_output_file(const std::string& name, FILE* input, bool& same_as_input) {
  same_as_input = false;
  const std::wstring wide = widen(name);
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED && is_directory(wide) ? EISDIR : errno_of_windows_error(error);
    return nullptr;
  }
  const bool on_disk = GetFileType(file) == FILE_TYPE_DISK;
  bool ok = true;
  if (on_disk && same_file(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(input))), file)) {
    same_as_input = true;
    ok = false;
  }
  // Only a file that holds something is emptied; a device is written as it is.
  LARGE_INTEGER size;
  if (ok && on_disk && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    LARGE_INTEGER start;
    start.QuadPart = 0;
    ok = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    if (!ok) errno = errno_of_windows_error(GetLastError());
  }
  const int fd = ok ? _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY) : -1;
  if (fd < 0) {
    CloseHandle(file);
    return nullptr;
  }
  FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) _close(fd);
  return stream;
}
