// The converter's main line: arguments, open, header, image, trailer, close.
#pragma once

#include <cstdio>

#include "converter/conversion_job.h"

// Runs one conversion and returns the exit status (0); every failure ends
// the program through the error routine with status 1.
int run_conversion(int argc, const char* const* argv);

// Flushes and closes an output stream. Returns 0, or the number to report
// as the trailer's failure (the system's code, else 102) when the flush, an
// earlier write the stream saw fail, or the close itself failed.
int close_output(FILE* output);

// The densities of the run from the given ones: x from /x, else /y, else
// 72; y from /y, else x.
void choose_densities(ConversionJob& job);
