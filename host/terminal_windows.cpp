#include "host/terminal.h"

#include <io.h>
#include <windows.h>

#include "host/wide_text_windows.h"

namespace {

// The console behind a standard stream, or null: _isatty is also true for
// NUL and serial ports, GetConsoleMode only for a console.
HANDLE console_of(FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool stream_is_terminal(FILE* stream) { return console_of(stream) != nullptr; }

bool write_text(FILE* stream, const std::string& text) {
  const HANDLE console = console_of(stream);
  if (console == nullptr) return fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (fflush(stream) != 0) return false;
  const std::wstring wide = widen(text);
  DWORD written = 0;
  return wide.empty() || WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}
