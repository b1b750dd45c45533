// A stream with no name for a program's own scratch bytes (a picture built
// in one place and read back by the writers), removed when it is closed.
#pragma once

#include <cstdio>

// Opens a new, empty scratch file for binary reading and writing. Returns
// null with errno set when the host gives none.
FILE* open_scratch_file();
