#include "host/process_start.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/wide_text_windows.h"

// A program started without one of its standard handles gets NUL there;
// standard input carries answers byte for byte (text mode would fold CR LF
// and end at a Ctrl+Z byte); output and error stay text, in CR LF lines.
void process_start() {
  const DWORD kinds[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  FILE* streams[3] = {stdin, stdout, stderr};
  for (int fd = 0; fd <= 2; ++fd) {
    const HANDLE handle = GetStdHandle(kinds[fd]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && _get_osfhandle(fd) != -1) continue;
    if (freopen("NUL", fd == 0 ? "rb" : "wb", streams[fd]) == nullptr) continue;
  }
  _setmode(_fileno(stdin), _O_BINARY);
}

std::vector<std::string> process_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string environment_text(const char* name) {
  const wchar_t* value = _wgetenv(widen(name).c_str());
  return value != nullptr ? narrow(value) : std::string();
}
