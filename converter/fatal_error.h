// The converter's one error routine: every failure ends the run through it.
#pragma once

#include <cstdio>

constexpr int ERROR_UNKNOWN_SWITCH = 100;
constexpr int ERROR_NO_MEMORY = 101;
constexpr int ERROR_NO_SYSTEM_CODE = 102;
constexpr int ERROR_SAME_FILE = 103;
constexpr int ERROR_NOT_ART = 200;
constexpr int ERROR_NO_WIDTH = 201;
constexpr int ERROR_NO_HEIGHT = 202;

// Streams the error routine closes before it ends the program, so that what
// was written stays in the output file. Null when not open.
void fatal_error_watch_streams(FILE* input, FILE* output);

// Writes "Error #<code>: <message><name>" to standard error (the name's
// control bytes as glyphs when standard error is a terminal), closes the
// watched streams, flushes standard output and exits with status 1.
[[noreturn]] void fatal_error(int code, const char* message, const char* name);

// The code to report for a stage that failed: the system's code when the
// failing call left one, else 102.
int system_code_or_102();
