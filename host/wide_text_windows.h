// UTF-8 inside the programs, UTF-16 at the Windows API: the two ways.
#pragma once

#include <string>

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

// errno's number for a Windows error code, as the rest of the programs
// report it (ERROR_FILE_NOT_FOUND 2, ERROR_ACCESS_DENIED 13, ...); 0 for
// a code without one.
int errno_of_windows_error(unsigned long error);
