// The help pages' "press a key": one key from the terminal, without echo.
#pragma once

// Waits for one key when standard input and output are both terminals; a
// key that sends an escape sequence (cursor and function keys) counts as one
// key, its whole sequence consumed. Returns at once otherwise. Whatever
// signal ends the program during the wait gives the terminal its mode back
// first. Returns false when the key was Ctrl+C (or Ctrl+Break), which the
// caller takes as the end of the program; true otherwise.
bool wait_for_key();
