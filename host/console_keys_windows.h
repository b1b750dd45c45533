// One key from the Windows console, as DOS's getch saw it.
#pragma once

#include <windows.h>

// Waits for a key pressed at the console `input` (key-down events only;
// Shift, Ctrl, Alt and the lock keys alone are no key). Returns its
// character, 0 for a key without one (a cursor or function key, one key as
// on DOS), or -1 when the console cannot be read.
int read_console_key(HANDLE input);
