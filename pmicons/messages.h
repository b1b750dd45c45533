// Every text pmicons prints: its usage, its notes and its error lines.
#pragma once

#include <string>

#include "icons/library_files.h"

extern const char* const PMICONS_USAGE[];  // ends with a null entry

// The error line of a library that cannot be read as pictures, without
// the program's name: "SAMPLE.SDR is empty: the library holds no icon".
std::string library_fault_text(LibraryFault fault, const std::string& culprit, int error);

constexpr size_t LONGEST_NUMBER_SHOWN = 24;    // digits of a number as typed in a message
constexpr size_t LONGEST_LEFT_OUT_LIST = 200;  // bytes of icons named in the left-out note

std::string no_such_icon_text(const std::string& typed, uint32_t count);
std::string no_drawing_text(const std::string& icon);  // "N-NAME", or "N" alone
// The numbers and names of icons with no drawing, and how many more there are.
std::string left_out_text(const std::string& icons, uint32_t more);
// "9 names of L.SDR left out: L.SHP holds 1 shape"
std::string ignored_names_text(const LibraryFiles& library);
std::string not_a_folder_text(const std::string& folder);
std::string two_folders_text(const std::string& first, const std::string& second);
std::string file_there_text(const std::string& path);
std::string cant_create_text(const std::string& path, int error);
std::string cant_write_text(const std::string& path, const char* format_name, int error);
std::string no_memory_text(const std::string& path);
std::string no_scratch_text(int error);
std::string screen_failed_text(int error);

// Writes "pmicons: <line>" to standard error.
void pmicons_note(const std::string& line);

// The same, then ends the program with status 1.
[[noreturn]] void pmicons_fail(const std::string& line);
