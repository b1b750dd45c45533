// The help pages' "press a key": one key from the terminal, without echo.
#pragma once

// Waits for one key when standard input and output are both terminals; a
// key that sends an escape sequence (cursor and function keys) counts as one
// key, its whole sequence consumed. Returns at once otherwise. SIGTERM,
// SIGHUP and SIGQUIT during the wait give the terminal its mode back before
// they end the program. Ctrl+C at the prompt ends the program with status 130.
void wait_for_key();
