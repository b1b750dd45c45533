// The files a run made itself, so that a run that fails takes back what it
// made and nothing else. A noted file is removed only while its name still
// leads to that very file (the same device and inode here, the same volume
// and file index on Windows), as a regular file and not through a link;
// a file noted as watched also only while it is as the run last left it
// (its size and time of last change), so that what another program wrote
// into it meanwhile stays. Nothing else is ever noted: a device, a FIFO, a
// link or a file that was there before the run is never removed.
//
// Every handle here is an open descriptor of the file (as open, or
// _open_osfhandle on Windows, gives it); a run notes a few files at a time.
#pragma once

#include <string>

// Notes the regular file open as `handle`, which this run has just created
// under `path`. False when its identity cannot be had or too many files
// are noted: nothing is noted then.
bool created_file_note(int handle, const std::string& path, bool watched);

// A watched file: the run has written it; its state now is the one a
// removal asks for.
void created_file_touched(int handle);

// The handle is being closed; the file stays noted.
void created_file_closed(int handle);

// The file is complete: this run never removes it.
void created_file_keep(int handle);

// Removes the file noted for `handle` now, as the rule above allows, and
// forgets it.
void created_file_remove(int handle);

// Every noted file is complete.
void created_files_keep();

// Removes every noted file, as the rule above allows. Safe in a handler of
// a signal that ends the program.
void created_files_remove();
