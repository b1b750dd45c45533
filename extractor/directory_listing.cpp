#include "extractor/directory_listing.h"

#include <algorithm>
#include <vector>

#include "extractor/drive_c.h"
#include "extractor/fatal_report.h"
#include "host/console.h"
#include "host/directory.h"

namespace {

constexpr int ENTRY_COLUMNS = 18;

bool ends_with_ignoring_case(const std::string& name, const std::string& tail) {
  return name.size() >= tail.size() && equal_ignoring_case(name.substr(name.size() - tail.size()), tail);
}

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

struct Match {
  std::string name;
  bool is_directory;
};

}  // namespace

std::string directory_entry(const std::string& name, bool is_directory) {
  const size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  return padded(base, 8) + padded(extension, 4) + (is_directory ? DIRECTORY_MARK : FILE_MARK);
}

void list_directory(const std::string& pattern) {
  std::string relative;
  if (!current_directory_below_root(relative)) fatal_report(Fatal::DeviceUnavailable);
  console_write(DRIVE_LINE_START);
  console_write_host_text(relative);
  console_line_end();

  // "c:\PM\*.SDR": the directory part, and the tail every name must end in.
  const size_t star = pattern.rfind('*');
  const std::string directory = host_path(pattern.substr(0, star));
  const std::string tail = pattern.substr(star + 1);
  std::vector<Match> matches;
  std::vector<std::string> names;
  directory_names(directory, names);  // an unreadable directory lists nothing
  for (const std::string& name : names) {
    if (name[0] == '.' || !ends_with_ignoring_case(name, tail)) continue;
    matches.push_back({name, is_directory(directory + HOST_SEPARATOR + name)});
  }
  if (matches.empty()) fatal_report(Fatal::FileNotFound);
  // Host directories come in no useful order; byte order is one a reader can follow.
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.name < b.name; });

  const int width = console_width();
  int column = 0;
  for (const Match& match : matches) {
    check_break();
    const std::string entry = directory_entry(match.name, match.is_directory);
    console_write_host_text(entry);  // a host name may hold any byte
    column += ENTRY_COLUMNS;
    if (column + ENTRY_COLUMNS >= width) {
      console_line_end();
      column = 0;
    }
  }
  console_line_end();

  console_write(" " + std::to_string(free_bytes(drive_c_root())) + BYTES_FREE);
  console_line_end();
}
