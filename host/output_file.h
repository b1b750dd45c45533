// A file written whole or not at all, for the programs whose failed run
// must leave nothing half made and take nothing of the user's (pmicons, the
// thumbnailer). What OUTPUT names decides how it is written:
// - nothing: the file is created there and noted among the run's created
//   files (host/created_files.h), so that a failure removes it;
// - a regular file, or a link to one: the new file is written beside the
//   file the name leads to, in its folder, under a temporary name of its
//   own (noted so), and renamed over it only once complete. A failure
//   leaves the old file as it was; a link stays a link to the new file;
// - a device or a FIFO: written in place, as pubcvt writes it (a FIFO that
//   nobody reads fails at once), and never removed.
#pragma once

#include <cstdio>
#include <string>

struct OutputFile {
  FILE* stream = nullptr;  // null once finished or abandoned
  std::string path;        // where the file ends up
  std::string temporary;   // where it is written until complete; empty when written at `path`
};

// Opens `name` for binary writing as above. With `replace` false, a name
// that leads to anything already fails with EEXIST. When the file found
// is the one open as `input` (null for none), it is left untouched and
// `same_as_input` set. Returns false with errno set on failure.
bool output_file_open(const std::string& name, bool replace, FILE* input, bool& same_as_input, OutputFile& file);

// Flushes and closes the stream and puts the file in its place. Returns 0,
// or the failure code of the step that failed (the file abandoned then).
int output_file_finish(OutputFile& file);

// Closes the stream and removes what the run made of the file, as
// host/created_files.h allows; a file that was there before is left as it
// was.
void output_file_abandon(OutputFile& file);
