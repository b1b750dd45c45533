/*
 * Builds the program's error lines as plain strings and ends the run with one of them. The text
 * functions neither print nor exit; their callers hand the result to thumbnailer_fail, which adds
 * the program's name and the newline. Functions that take an error code append the system's words
 * for it, and leave them out when the code is 0.
 */
#include "thumbnailer/messages.h"

#include <cstdlib>
#include <cstring>

#include "host/terminal.h"

namespace {

// The system's words for a failure code, or none for a code of 0.
std::string because(int code) { return code != 0 ? std::string(": ") + strerror(code) : std::string(); }

}  // namespace

// Has no newline of its own, because thumbnailer_fail and the help output in run_thumbnailer each
// add one.
const char THUMBNAILER_USAGE[] = "usage: pubcvt-thumbnailer [-s SIZE] INPUT OUTPUT";
const char THUMBNAILER_USAGE_MORE[] =
    "Draws INPUT, a First Publisher ART picture or a PrintMaster shape library (.SHP),\n"
    "into OUTPUT, an 8-bit grey PNG of at most SIZE pixels across and down (default 256).\n";

std::string bad_size_text(const std::string& typed) { return "not a size from 1 to 65535: " + typed; }
std::string folder_given_text(const std::string& input) { return input + " is a folder, not a picture"; }
// The code arrives by value, so building the string cannot disturb it even if errno changes
// meanwhile.
std::string cant_open_text(const std::string& input, int error) { return "can't open " + input + because(error); }
std::string output_is_input_text(const std::string& output) { return output + " is the picture itself"; }
std::string output_not_made_text(const std::string& output, int error) {
  return "can't create " + output + because(error);
}
std::string no_memory_for_text(const std::string& output) { return "not enough memory for " + output; }
std::string output_not_written_text(const std::string& output, int error) {
  return "can't write " + output + because(error);
}
std::string cant_read_text(const std::string& input, int error) { return input + " can't be read" + because(error); }
std::string rows_cut_text(const std::string& input) { return input + " is cut short: its rows end early"; }
std::string empty_picture_text(const std::string& input) { return input + " is an empty picture: no pixel in it"; }
std::string no_shape_text(const std::string& input) { return input + " holds no whole icon shape"; }
std::string empty_file_text(const std::string& input) { return input + " is empty"; }
std::string not_a_library_text(const std::string& input) { return input + " is not a PrintMaster shape library"; }
// With 5 bytes read, the line ends "is cut short: 5 bytes, less than an ART header".
std::string header_cut_text(const std::string& input, size_t got) {
  return input + " is cut short: " + std::to_string(got) + " bytes, less than an ART header";
}
std::string neither_text(const std::string& input) {
  return input + " is neither a First Publisher ART picture nor a PrintMaster shape library";
}

// Leaves through exit so that handlers registered with atexit still run; run_thumbnailer relies on
// this to take back a half-written output. Local objects of the callers are not destroyed.
void thumbnailer_fail(const std::string& line) {
  write_text(stderr, "pubcvt-thumbnailer: " + line + "\n");
  exit(1);
}
