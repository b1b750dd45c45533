// What the program sets up on this host before anything else.
#pragma once

#include <string>
#include <vector>

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no
// file the program opens later takes their place, and ignores SIGPIPE and
// SIGXFSZ, so that a closed pipe or a file-size limit is an ordinary failed
// write, reported with its code, and never a silent death.
void process_start();

// The program's arguments in UTF-8, the program's name first: as given on
// a POSIX host; on Windows from the wide command line, so that every name
// arrives whole.
std::vector<std::string> process_arguments(int argc, char** argv);

// An environment variable's value in UTF-8 (from the wide environment on
// Windows); empty when it is unset.
std::string environment_text(const char* name);

// The main of a program whose whole run is `run`: the start above, then
// `run` on the arguments as process_arguments gives them. Returns its status.
int run_program(int argc, char** argv, int (*run)(int argc, const char* const* argv));
