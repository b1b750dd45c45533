// 7-Zip's technical listing (`l -slt`): blocks of "Key = Value" lines, the
// archive's own first, then one block per entry after a line of dashes.
#pragma once

#include <string>
#include <vector>

#include "rescue/member_rules.h"

struct ArchiveListing {
  std::string type;                   // 7-Zip's name of the archive's type; empty when none
  std::vector<std::string> problems;  // what it found wrong with the headers
  std::vector<ListedMember> files;    // the entries that are files, in order
};

// Reads the listing 7-Zip printed (its standard output).
ArchiveListing parse_archive_listing(const std::string& text);

// 7-Zip's path as the folder it unpacks into holds it: the parts between
// "/" that are empty, "." or ".." dropped (so nothing climbs out). Empty
// when nothing is left.
std::string unpacked_path(const std::string& listed);

// The name 7-Zip gives the n-th (from 1) later member of a name already
// unpacked, when it is told to rename: "TWIN_1.ART", "NOEXT_2".
std::string renamed_path(const std::string& path, int n);
