#include "host/directory.h"

#include <windows.h>

#include "host/wide_text_windows.h"

extern const char HOST_SEPARATOR = '\\';

bool directory_names(const std::string& directory, std::vector<std::string>& names) {
  std::wstring pattern = widen(directory);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;  // as dot entries are
    names.push_back(narrow(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return true;
}

bool name_exists(const std::string& path) { return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool is_directory(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

unsigned long long free_bytes(const std::string& path) {
  ULARGE_INTEGER available;
  return GetDiskFreeSpaceExW(widen(path).c_str(), &available, nullptr, nullptr) ? available.QuadPart : 0;
}

std::string resolved_path(const std::string& path) {
  const std::wstring wide = widen(path);
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
  if (length == 0 || length >= MAX_PATH * 4) return std::string();
  if (GetFileAttributesW(full) == INVALID_FILE_ATTRIBUTES) return std::string();
  return narrow(std::wstring(full, length));
}

bool current_directory(std::string& path) {
  wchar_t here[MAX_PATH * 4];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH * 4, here);
  if (length == 0 || length >= MAX_PATH * 4) return false;
  path = narrow(std::wstring(here, length));
  return true;
}

std::string default_drive_c_root() { return "C:\\"; }

bool names_match(const std::string& a, const std::string& b) {
  const std::wstring wa = widen(a), wb = widen(b);
  return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
         CSTR_EQUAL;
}
