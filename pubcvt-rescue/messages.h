// Every text pubcvt-rescue prints of its own: its usage, its error lines,
// the progress line, the line of each input on standard output and the
// sentences of its own unpacking. What was left out and why, in the words
// the page shares, is rescue/'s.
#pragma once

#include <cstddef>
#include <string>

#include "pubcvt-rescue/drop_rescue.h"

extern const char RESCUE_NAME[];  // the program's name, before each error line
extern const char RESCUE_USAGE[];

// Error lines, without the program's name.
std::string unknown_switch_text(const std::string& argument);  // in pubcvt's own words
std::string input_not_there_text(const std::string& input);
std::string folder_not_made_text(const std::string& folder);
std::string cannot_write_text(const std::string& path);  // before a byte was written
std::string not_written_text(const std::string& path);   // after
std::string output_there_text(const std::string& output);
std::string not_rescued_text(const std::string& output, const std::string& failure);
std::string run_ended_text(const std::string& output, int status);

// What kept a drop's folder from being written, after the folder's name.
extern const char NO_SCRATCH_ROOM[];
extern const char OUTPUT_NOT_MADE[];
extern const char NO_SEVEN_ZIP[];

// Why an archive or folder was not opened, after its name in NOT CONVERTED.txt.
extern const char ARCHIVE_NO_SCRATCH_ROOM[];
extern const char ARCHIVE_NO_LIST_ROOM[];
extern const char FOLDER_NOT_READ[];
std::string archive_not_opened_text(const std::string& failure);
std::string archive_not_unpacked_text(const std::string& failure);

// Why a child run did not give its word.
extern const char ENDED_BY_SIGNAL[];
std::string job_not_started_text(const std::string& failure);

// "\r2 of 5 disks, 40 pictures, 12 a second, 9 s left" and the erasing of
// the rest of the line; `seconds_left` below 0 for not known yet.
std::string progress_text(size_t disks_done, size_t disks, size_t pictures, double rate, double seconds_left);
extern const char PROGRESS_ERASED[];  // the line taken off again

extern const char NOT_CONVERTED_FILE[];  // the list of what was left out, in each folder
extern const char SINGLE_FILES_LABEL[];  // the single files' input, as its line names it
// "DISK1.zip: 3 pictures converted, 1 library (40 icons) -> OUT/DISK1 (WPG)"
std::string summary_line(const std::string& input, const std::string& folder, const DropOutcome& outcome);

// Writes "pubcvt-rescue: <line>" to standard error.
void rescue_note(const std::string& line);
