// Whether a standard stream is a terminal (on Windows, a console).
#pragma once

#include <cstdio>

// True for standard input, output or error when it is a terminal a person
// reads or types at.
bool stream_is_terminal(FILE* stream);
