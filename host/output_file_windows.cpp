#include "host/output_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <vector>

#include "host/created_files.h"
#include "host/stream_close.h"
#include "host/wide_text_windows.h"

namespace {

constexpr DWORD SHARES = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool is_directory(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int open_failure(const std::wstring& name) {
  const DWORD error = GetLastError();
  return error == ERROR_ACCESS_DENIED && is_directory(name) ? EISDIR : errno_of_windows_error(error);
}

// Volume and file index: msvcrt's fstat gives every file inode 0.
bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION a_info, b_info;
  return GetFileInformationByHandle(a, &a_info) && GetFileInformationByHandle(b, &b_info) &&
         a_info.dwVolumeSerialNumber == b_info.dwVolumeSerialNumber && a_info.nFileIndexHigh == b_info.nFileIndexHigh &&
         a_info.nFileIndexLow == b_info.nFileIndexLow;
}

HANDLE handle_of(FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

FILE* stream_of(HANDLE file) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(file);
    errno = EMFILE;
    return nullptr;
  }
  FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) _close(fd);
  return stream;
}

// A created file, noted before its stream is handed out.
bool take_created(HANDLE handle, const std::string& path, OutputFile& file) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileW(widen(path).c_str());
    errno = EMFILE;
    return false;
  }
  if (!created_file_note(fd, path, false)) {
    _close(fd);
    DeleteFileW(widen(path).c_str());
    errno = EMFILE;
    return false;
  }
  file.stream = _fdopen(fd, "wb");
  if (file.stream == nullptr) {
    created_file_remove(fd);
    _close(fd);
    errno = ENOMEM;
    return false;
  }
  return true;
}

// The file an open handle is on, through every link; the name as given
// where the system cannot tell.
std::wstring final_path(HANDLE file, const std::wstring& name) {
  const DWORD length = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0) return name;
  std::vector<wchar_t> path(length + 1);
  if (GetFinalPathNameByHandleW(file, path.data(), length + 1, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS) == 0)
    return name;
  return std::wstring(path.data());
}

// A temporary file beside `path` for the new file; the rename at the end
// goes through its handle, which may therefore delete it.
bool open_beside(const std::wstring& path, OutputFile& file) {
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
  wchar_t name[MAX_PATH + 1];
  if (GetTempFileNameW(folder.c_str(), L"pic", 0, name) == 0) {
    errno = errno_of_windows_error(GetLastError());
    return false;
  }
  const HANDLE handle =
      CreateFileW(name, GENERIC_WRITE | DELETE, SHARES, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_of_windows_error(GetLastError());
    DeleteFileW(name);
    return false;
  }
  file.path = narrow(path);
  file.temporary = narrow(name);
  return take_created(handle, file.temporary, file);
}

// Renames the open temporary file over `path`.
bool rename_over(HANDLE file, const std::wstring& path) {
  const size_t size = sizeof(FILE_RENAME_INFO) + path.size() * sizeof(wchar_t);
  std::vector<unsigned char> bytes(size, 0);
  FILE_RENAME_INFO* info = reinterpret_cast<FILE_RENAME_INFO*>(bytes.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
  path.copy(info->FileName, path.size());
  return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(size)) != 0;
}

}  // namespace

bool output_file_open(const std::string& name, bool replace, FILE* input, bool& same_as_input, OutputFile& file) {
  same_as_input = false;
  file = OutputFile();
  file.path = name;
  const std::wstring wide = widen(name);
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, SHARES, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    if (GetFileType(handle) == FILE_TYPE_DISK) return take_created(handle, name, file);
    file.stream = stream_of(handle);  // NUL, CON and the like "create" anew
    return file.stream != nullptr;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
    errno = open_failure(wide);
    return false;
  }
  if (!replace) {
    errno = EEXIST;
    return false;
  }
  handle = CreateFileW(wide.c_str(), GENERIC_WRITE, SHARES, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = open_failure(wide);
    return false;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {  // a device or a pipe: written as it is
    file.stream = stream_of(handle);
    return file.stream != nullptr;
  }
  if (input != nullptr && same_file(handle_of(input), handle)) {
    CloseHandle(handle);
    same_as_input = true;
    return false;
  }
  const std::wstring path = final_path(handle, wide);
  CloseHandle(handle);  // it could be opened for writing: it may be replaced
  return open_beside(path, file);
}

int output_file_finish(OutputFile& file) {
  FILE* stream = file.stream;
  file.stream = nullptr;
  const int fd = _fileno(stream);
  int code = stream_flush_code(stream, EIO);
  if (code == 0 && !file.temporary.empty() && !rename_over(handle_of(stream), widen(file.path)))
    code = errno_of_windows_error(GetLastError());
  if (code == 0) created_file_keep(fd);
  if (code != 0) created_file_remove(fd);
  created_file_closed(fd);
  return stream_close_code(stream, code, EIO);
}

void output_file_abandon(OutputFile& file) {
  if (file.stream == nullptr) return;
  const int fd = _fileno(file.stream);
  created_file_remove(fd);
  created_file_closed(fd);
  fclose(file.stream);
  file.stream = nullptr;
}
