// pmicons' main line: arguments, library, icons chosen, names checked,
// one picture file for each icon.
#pragma once

// Writes the pictures and returns the exit status (0); every failure ends
// the program with one line on standard error and status 1.
int run_pmicons(int argc, const char* const* argv);
