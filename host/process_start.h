// What the program sets up on this host before anything else.
#pragma once

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no
// file the program opens later takes their place, and ignores SIGPIPE and
// SIGXFSZ, so that a closed pipe or a file-size limit is an ordinary failed
// write, reported with its code, and never a silent death.
void process_start();
