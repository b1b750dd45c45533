// The converter's one error routine: every failure ends the run through it.
#pragma once

#include <cstdio>
#include <string>

#include "converter/messages.h"

constexpr int ERROR_UNKNOWN_SWITCH = 100;
constexpr int ERROR_NO_MEMORY = 101;
constexpr int ERROR_NO_SYSTEM_CODE = 102;
constexpr int ERROR_SAME_FILE = 103;
constexpr int ERROR_NOT_ART = 200;
constexpr int ERROR_NO_WIDTH = 201;
constexpr int ERROR_NO_HEIGHT = 202;

// The streams the error routine closes before it ends the program, so that
// what was written stays in the output file. The driver hands over its run
// record's two stream fields once; each is null while its file is not open.
void fatal_error_watch_streams(FILE* const* input, FILE* const* output);

// Writes "Error #<code>: <message><name>" to standard error (the name's
// control bytes as glyphs when standard error is a terminal), closes the
// watched streams, flushes standard output and exits with status 1.
[[noreturn]] void fatal_error(int code, Cause cause, const std::string& name);
[[noreturn]] void fatal_error(int code, const std::string& message, const std::string& name);

// The number to report for a failed call: the system's code when the call
// left one in errno, else 102.
int failure_code();
