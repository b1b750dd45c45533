// Guards against a program started with standard streams closed.
#pragma once

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no
// file the program opens later takes their place.
void open_missing_standard_streams();
