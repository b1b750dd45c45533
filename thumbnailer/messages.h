// Every text pubcvt-thumbnailer prints: its usage and its error lines.
#pragma once

#include <cstddef>
#include <string>

extern const char THUMBNAILER_USAGE[];       // the line a wrong command line gets
extern const char THUMBNAILER_USAGE_MORE[];  // what --help adds below it

std::string bad_size_text(const std::string& typed);
std::string folder_given_text(const std::string& input);
std::string cant_open_text(const std::string& input, int error);
std::string output_is_input_text(const std::string& output);
std::string output_not_made_text(const std::string& output, int error);
std::string no_memory_for_text(const std::string& output);
std::string output_not_written_text(const std::string& output, int error);
std::string cant_read_text(const std::string& input, int error);
std::string rows_cut_text(const std::string& input);
std::string empty_picture_text(const std::string& input);
std::string no_shape_text(const std::string& input);
std::string empty_file_text(const std::string& input);
std::string not_a_library_text(const std::string& input);
std::string header_cut_text(const std::string& input, size_t got);
std::string neither_text(const std::string& input);

// Writes "pubcvt-thumbnailer: <line>" to standard error and ends the
// program with status 1.
[[noreturn]] void thumbnailer_fail(const std::string& line);
