#include "pubcvt-rescue/messages.h"

#include <cstdio>

#include "converter/fatal_error.h"
#include "converter/messages.h"
#include "host/terminal.h"
#include "host/terminal_text.h"

namespace {

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

const char RESCUE_NAME[] = "pubcvt-rescue";
const char RESCUE_USAGE[] = "Usage: pubcvt-rescue [/fX] [/xN] [/yN] [/v] [/jN] [/o] [/r FILE] [--] INPUT... FOLDER";

std::string unknown_switch_text(const std::string& argument) {
  return ERROR_LEAD + std::to_string(ERROR_UNKNOWN_SWITCH) + ": " + cause_text(Cause::UnknownSwitch) + argument;
}

std::string input_not_there_text(const std::string& input) { return input + " is not there"; }

std::string folder_not_made_text(const std::string& folder) { return folder + " could not be made"; }

std::string cannot_write_text(const std::string& path) { return path + " cannot be written"; }

std::string not_written_text(const std::string& path) { return path + " could not be written"; }

std::string output_there_text(const std::string& output) {
  return output + " is there already: not written into (/o writes into it)";
}

std::string not_rescued_text(const std::string& output, const std::string& failure) {
  return output + ": could not be rescued: " + failure;
}

std::string run_ended_text(const std::string& output, int status) {
  return output + ": could not be rescued (its run ended with status " + std::to_string(status) + ")";
}

const char NO_SCRATCH_ROOM[] = "no room in the scratch folder";
const char OUTPUT_NOT_MADE[] = "could not be made";
const char NO_SEVEN_ZIP[] = "7zz could not be started (Debian's package 7zip)";

const char ARCHIVE_NO_SCRATCH_ROOM[] = "could not be unpacked: no room in the scratch folder";
const char ARCHIVE_NO_LIST_ROOM[] = "could not be unpacked: no room for its list";
const char FOLDER_NOT_READ[] = "could not be read";

std::string archive_not_opened_text(const std::string& failure) {
  return "could not be opened as an archive: " + failure;
}

std::string archive_not_unpacked_text(const std::string& failure) { return "could not be unpacked: " + failure; }

const char ENDED_BY_SIGNAL[] = "ended by a signal";

std::string job_not_started_text(const std::string& failure) { return "could not be started: " + failure; }

std::string progress_text(size_t disks_done, size_t disks, size_t pictures, double rate, double seconds_left) {
  char line[160];
  const int length =
      snprintf(line, sizeof line, "\r%zu of %zu disks, %zu pictures, %.0f a second", disks_done, disks, pictures, rate);
  if (seconds_left >= 0 && length > 0 && static_cast<size_t>(length) < sizeof line)
    snprintf(line + length, sizeof line - static_cast<size_t>(length), ", %.0f s left", seconds_left);
  return std::string(line) + "\x1b[K";
}

const char PROGRESS_ERASED[] = "\r\x1b[K";

const char NOT_CONVERTED_FILE[] = "NOT CONVERTED.txt";
const char SINGLE_FILES_LABEL[] = "(single files)";

std::string summary_line(const std::string& input, const std::string& folder, const DropOutcome& outcome) {
  std::string line = text_as_glyphs(input) + ": " + counted(outcome.pictures, "picture", "pictures") + " converted";
  if (outcome.libraries > 0)
    line += ", " + counted(outcome.libraries, "library", "libraries") + " (" + counted(outcome.icons, "icon", "icons") +
            ")";
  if (!outcome.left_out.empty())
    line += "; " + std::to_string(outcome.left_out.size()) + " left out, named in " + NOT_CONVERTED_FILE;
  return line + " -> " + text_as_glyphs(folder);
}

void rescue_note(const std::string& line) { write_text(stderr, std::string(RESCUE_NAME) + ": " + line + "\n"); }
