#include "host/scratch_file.h"

// tmpfile's file is unlinked at once: nothing is left behind, whatever ends
// the program.
FILE* open_scratch_file() { return tmpfile(); }
