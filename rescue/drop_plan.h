// A drop, as a rescue takes it: what the user gave (a disk image, an
// archive, a folder, single files) and everything found in it, sorted into
// pictures to convert, library halves paired into libraries, archives to
// open, and the lines of what was left out. The bytes stay where the caller
// keeps them: a member is known here by its `source`, which nothing reads.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "converter/conversion_job.h"
#include "rescue/member_rules.h"
#include "rescue/not_converted.h"

// A file found: its name, the folder it is in within the drop ("" or
// "DISK1/SUB/", "/" ended) and where its bytes are.
struct FoundFile {
  std::string name;
  std::string folder;
  std::string source;
};

// A member of an archive or a folder: its path below `folder`.
struct FoundMember {
  std::string path;
  std::string source;
};

// NAME.SDR and NAME.SHP of one folder of one drop, the name's letter case
// ignored; `base` is the name of the half that came first.
struct LibraryPair {
  std::string base;
  std::string folder;
  std::string names_file;  // the .SDR's name as found
  std::string shapes_file;
  std::string names_source;
  std::string shapes_source;
};

// An archive found, to be opened `depth` deep: `label` names it in notes
// ("DISK.zip/NEST.ZIP"), its members go below `folder`.
struct ArchiveToOpen {
  std::string label;
  std::string folder;
  std::string path;  // as listed in the archive it came from
  std::string source;
  int depth = 1;
  bool streamed = false;  // a file compressed on its own, once it is listed (member_kind_in)
};

struct DropPlan {
  std::string label;  // what the user gave: "DISK1.zip", "DISK1/"; empty for single files
  std::vector<FoundFile> pictures;
  std::vector<LibraryPair> libraries;
  std::vector<ArchiveToOpen> archives;        // found and not opened yet
  std::map<std::string, LibraryPair> halves;  // waiting for their other file, by folder and base
  std::vector<std::string> halves_order;
  int pictures_found = 0;
  int skipped = 0;
  // What was left out: pictures of archives refused (as the page's NOT
  // CONVERTED.txt lists them), then every other member and archive.
  std::vector<LeftOut> pictures_left;
  std::vector<LeftOut> others_left;
};

// Takes a drop's or an archive's members found below `folder` (`label` the
// archive's, for the archives found in it), as their names say: pictures,
// library halves (paired as their other file comes), archives to open one
// deeper, other files counted. The refused ones get their lines.
void take_members(DropPlan& plan, const ArchiveToOpen& where, const std::vector<FoundMember>& members,
                  const std::vector<RefusedMember>& refused, int skipped);

// A library half: paired when its other file has come, else kept waiting.
void take_library_half(DropPlan& plan, const FoundFile& half);

// A half's library name ("SAMPLE" for "SAMPLE.sdr"), whether it is the
// names file (.SDR, any case), and what pairs it with its other file: its
// folder and library name as lower_name has them ("disk/sub/sample").
std::string library_base(const std::string& name);
bool is_names_file(const std::string& name);
std::string library_key(const std::string& folder, const std::string& name);

// Single files as given: libraries by their names, archives by theirs,
// and every other one a picture, whatever its name (the user chose it).
void take_single_file(DropPlan& plan, const FoundFile& file);

// The line of a half `here`, found in `folder`, whose other file `missing`
// never came.
LeftOut half_left_out(const std::string& folder, const std::string& here, const std::string& missing);

// A line for every half whose other file never came, into others_left.
void close_halves(DropPlan& plan);

// An archive or folder that could not be opened or read.
void archive_not_opened(DropPlan& plan, const std::string& label, const std::string& why);
