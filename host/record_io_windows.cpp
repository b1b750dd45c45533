#include "host/record_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "host/created_files.h"
#include "host/wide_text_windows.h"

namespace {

constexpr DWORD SHARES = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool is_refusal(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; }

// Another program's lock or share is told apart from a refusal.
int record_failure(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? EAGAIN : errno_of_windows_error(error);
}

HANDLE open_existing(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, SHARES, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

OVERLAPPED at_position(uint64_t position) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(position >> 32);
  return where;
}

bool is_regular(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

RecordOpening record_open(const std::string& path) {
  RecordOpening result;
  const std::wstring wide = widen(path);
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  HANDLE file = open_existing(wide, access);
  bool created = false;
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // The creating open's own handle is kept, as it was granted.
    file = CreateFileW(wide.c_str(), access, SHARES, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    created = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      result.error = record_failure(GetLastError());
      result.while_creating = true;
      return result;
    }
    if (file == INVALID_HANDLE_VALUE) file = open_existing(wide, access);  // made by another meanwhile
  }
  if (file == INVALID_HANDLE_VALUE && is_refusal(GetLastError())) file = open_existing(wide, access = GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE && is_refusal(GetLastError())) file = open_existing(wide, access = GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) {
    result.error = record_failure(GetLastError());
    return result;
  }
  if (!is_regular(file)) {
    CloseHandle(file);
    return result;
  }
  const bool writable = access != GENERIC_READ;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | (writable ? _O_RDWR : _O_RDONLY));
  if (fd < 0) {
    CloseHandle(file);
    result.error = EMFILE;
    return result;
  }
  if (created) created_file_note(fd, path, true);
  result.handle = fd;
  result.writable = writable;
  return result;
}

long record_read(int handle, uint8_t* bytes, size_t count, uint64_t position, int& error) {
  size_t got = 0;
  while (got < count) {
    OVERLAPPED where = at_position(position + got);
    DWORD n = 0;
    if (!ReadFile(handle_of(handle), bytes + got, static_cast<DWORD>(count - got), &n, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      error = record_failure(GetLastError());
      return -1;
    }
    if (n == 0) break;
    got += n;
  }
  return static_cast<long>(got);
}

int record_write(int handle, const uint8_t* bytes, size_t count, uint64_t position) {
  size_t put = 0;
  int error = 0;
  while (put < count && error == 0) {
    OVERLAPPED where = at_position(position + put);
    DWORD n = 0;
    if (!WriteFile(handle_of(handle), bytes + put, static_cast<DWORD>(count - put), &n, &where))
      error = record_failure(GetLastError());
    else if (n == 0)
      error = ENOSPC;
    put += n;
  }
  created_file_touched(handle);  // as this run leaves it, whole or not
  return error;
}

bool record_same_file(int a, int b) {
  BY_HANDLE_FILE_INFORMATION a_info, b_info;
  return GetFileInformationByHandle(handle_of(a), &a_info) && GetFileInformationByHandle(handle_of(b), &b_info) &&
         a_info.dwVolumeSerialNumber == b_info.dwVolumeSerialNumber && a_info.nFileIndexHigh == b_info.nFileIndexHigh &&
         a_info.nFileIndexLow == b_info.nFileIndexLow;
}

int record_close(int handle) {
  created_file_closed(handle);
  return _close(handle) == 0 ? 0 : errno;
}

bool record_file_exists(const std::string& path) {
  const HANDLE file = open_existing(widen(path), GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool regular = is_regular(file);
  CloseHandle(file);
  return regular;
}

bool failure_is_out_of_handles(int code) { return code == EMFILE || code == ENFILE; }
bool failure_is_lock_conflict(int code) { return code == EAGAIN; }
bool failure_is_disk_full(int code) { return code == ENOSPC || code == EFBIG; }
bool failure_is_no_room_to_create(int code) { return code == ENOSPC; }
