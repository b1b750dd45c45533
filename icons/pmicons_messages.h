// Every text pmicons prints: its usage, its notes and its error lines.
#pragma once

#include <string>

#include "icons/library_files.h"

extern const char* const PMICONS_USAGE[];  // ends with a null entry

// The error line of a library that cannot be read as pictures, without
// the program's name: "SAMPLE.SDR is empty: the library holds no icon".
std::string library_fault_text(LibraryFault fault, const std::string& culprit, int error);

std::string no_such_icon_text(uint32_t number, uint32_t count);
std::string no_drawing_text(uint32_t number, const std::string& name);
std::string left_out_text(const std::string& icons);  // the numbers and names of icons with no drawing
std::string not_a_folder_text(const std::string& folder);
std::string two_folders_text(const std::string& first, const std::string& second);
std::string file_there_text(const std::string& path);
std::string cant_create_text(const std::string& path, int error);
std::string cant_write_text(const std::string& path, const char* format_name, int error);
std::string no_memory_text(const std::string& path);
std::string no_scratch_text(int error);
std::string screen_failed_text(int error);

// Writes "pmicons: <line>" to standard error and ends the program with
// status 1.
[[noreturn]] void pmicons_fail(const std::string& line);
