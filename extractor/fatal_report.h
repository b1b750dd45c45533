// How the extractor ends on an error or on Ctrl+Break.
#pragma once

#include "extractor/messages.h"

// Writes a line end, the message with the module name and a line end; at a
// terminal waits for a key after "Hit any key to return to system"; exits 1.
[[noreturn]] void fatal_report(Fatal cause);

// Ctrl+Break: discards typed-ahead keys, writes "*Break*", then as above; exits 130.
[[noreturn]] void break_report();

// Ends the run at once through break_report when Ctrl+C was pressed.
void check_break();
