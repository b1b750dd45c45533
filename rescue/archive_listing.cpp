#include "rescue/archive_listing.h"

#include <cstdlib>
#include <map>

#include "rescue/path_parts.h"

namespace {

using Fields = std::map<std::string, std::string>;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void take_field(const std::string& line, Fields& fields) {
  const size_t cut = line.find(" = ");
  if (cut != std::string::npos && cut > 0) fields[line.substr(0, cut)] = line.substr(cut + 3);
}

// A link's attributes as 7-Zip shows a Unix mode: "lrwxrwxrwx" at the end,
// after at most one word of its own ("A_ lrwxrwxrwx").
bool is_link_mode(const std::string& attributes) {
  const std::string text = trimmed(attributes);
  if (text.size() < 10) return false;
  const std::string mode = text.substr(text.size() - 10);
  const std::string before = trimmed(text.substr(0, text.size() - 10));
  return mode[0] == 'l' && mode.find_first_not_of("rwx-", 1) == std::string::npos &&
         before.find_first_of(" \t") == std::string::npos;
}

bool flag(const Fields& fields, const char* key) {
  const auto found = fields.find(key);
  return found != fields.end() && found->second == "+";
}

std::string field(const Fields& fields, const char* key) {
  const auto found = fields.find(key);
  return found == fields.end() ? "" : found->second;
}

void add_entry(const Fields& fields, size_t index, ArchiveListing& listing) {
  if (fields.find("Path") == fields.end()) return;
  const std::string attributes = field(fields, "Attributes");
  if (flag(fields, "Folder") || (!attributes.empty() && attributes[0] == 'D')) return;
  ListedMember member;
  member.index = index;
  member.path = field(fields, "Path");
  member.size = std::strtoull(field(fields, "Size").c_str(), nullptr, 10);
  member.encrypted = flag(fields, "Encrypted");
  member.link =
      is_link_mode(attributes) || !field(fields, "Symbolic Link").empty() || !field(fields, "Hard Link").empty();
  const std::string crc = field(fields, "CRC");
  member.has_crc = crc.size() == 8 && crc.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
  if (member.has_crc) member.crc = static_cast<uint32_t>(std::strtoul(crc.c_str(), nullptr, 16));
  listing.files.push_back(member);
}

}  // namespace

ArchiveListing parse_archive_listing(const std::string& text) {
  ArchiveListing listing;
  const std::vector<std::string> lines = lines_of(text);
  size_t at = 0;
  // The head: the problems 7-Zip lists under ERRORS: or WARNINGS:, and the
  // archive's own block after its line "--".
  Fields archive;
  for (; at < lines.size() && lines[at] != "----------"; ++at) {
    if (lines[at] == "ERRORS:" || lines[at] == "WARNINGS:") {
      for (size_t j = at + 1;
           j < lines.size() && !trimmed(lines[j]).empty() && lines[j].find(" = ") == std::string::npos; ++j)
        listing.problems.push_back(trimmed(lines[j]));
    }
    if (lines[at] == "--") archive.clear();
    take_field(lines[at], archive);
  }
  listing.type = field(archive, "Type");
  // The entries: blocks parted by blank lines.
  Fields entry;
  size_t index = 0;
  for (++at; at < lines.size(); ++at) {
    if (lines[at].empty()) {
      if (!entry.empty()) add_entry(entry, index++, listing);
      entry.clear();
    } else {
      take_field(lines[at], entry);
    }
  }
  if (!entry.empty()) add_entry(entry, index, listing);
  return listing;
}

std::string unpacked_path(const std::string& listed) { return joined_path(path_parts(listed, "/", nullptr)); }

std::string renamed_path(const std::string& path, int n) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const size_t cut = has_extension ? dot : path.size();
  return path.substr(0, cut) + "_" + std::to_string(n) + path.substr(cut);
}
