// The converter's main line: arguments, open, header, image, trailer, close.
#pragma once

// Runs one conversion and returns the exit status (0); every failure ends
// the program through the error routine with status 1.
int run_conversion(int argc, const char* const* argv);
