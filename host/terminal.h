// Whether a standard stream is a terminal (on Windows, a console), and
// text for a person written to one.
#pragma once

#include <cstdio>
#include <string>

// True for standard input, output or error when it is a terminal a person
// reads or types at.
bool stream_is_terminal(FILE* stream);

// Writes UTF-8 text to standard output or error: as it is to a file or a
// pipe; on a Windows console as the characters it holds. False on failure,
// with the failure code left for system_failure_code.
bool write_text(FILE* stream, const std::string& text);
