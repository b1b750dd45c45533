// How the extractor ends on an error or on Ctrl+Break.
#pragma once

#include "extractor/messages.h"

// Writes a line end, the message with the module name and a line end; at a
// terminal waits for a key after "Hit any key to return to system"; exits 1.
[[noreturn]] void fatal_report(Fatal cause);

// Ctrl+Break: discards typed-ahead keys, writes "*Break*", then as above; exits 130.
[[noreturn]] void break_report();

// After a run that completed: 0 when the whole screen went out; else its
// failure's message (as for a record write: "Disk full" for a full device)
// goes to standard error, and the exit status is 1.
int screen_report();

// Ends the run at once through break_report when Ctrl+C was pressed.
void check_break();

// The cause the report gives for a failed open (`creating`: the open was
// creating a missing file) and for a failed write or close.
Fatal open_failure(int error, bool creating);
Fatal write_failure(int error);
