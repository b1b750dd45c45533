// The help pages' "press a key": one key from the terminal, without echo.
#pragma once

// Waits for one key when standard input is a terminal; a key that sends an
// escape sequence (cursor and function keys) counts as one key, its whole
// sequence consumed. Returns at once when standard input is not a terminal.
// Ctrl+C at the prompt ends the program with status 130.
void wait_for_key();
