#include "pubcvt-rescue/disk_unpack.h"

#include <cstdio>
#include <map>

#include "host/child_runs.h"
#include "host/directory.h"
#include "host/rescue_folders.h"
#include "pubcvt-rescue/messages.h"
#include "rescue/archive_listing.h"
#include "zlib.h"

namespace {

constexpr size_t LISTING_LIMIT = 16u << 20;  // bytes of 7-Zip's listing kept
constexpr unsigned SEVEN_ZIP_SECONDS = 600;  // of processor time, for one archive

// Runs 7zz with `arguments` in `folder` and waits for it.
bool run_seven_zip(const std::vector<std::string>& arguments, uint64_t file_limit, ChildRun& run, std::string& failure,
                   bool& missing) {
  std::vector<std::string> command = {"7zz"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ChildLimits limits;
  limits.file_limit = file_limit;
  limits.seconds = SEVEN_ZIP_SECONDS;
  if (!start_program(command, limits, LISTING_LIMIT, run, failure)) {
    missing = true;
    return false;
  }
  while (!run.ended) {
    wait_children({&run}, -1);
    if (ending_signal_noticed() != 0) {
      end_child(run);
      failure = ENDED_BY_SIGNAL;
      return false;
    }
  }
  if (run.status == 127) {
    failure = NO_SEVEN_ZIP;
    missing = true;
    return false;
  }
  return true;
}

// The sentence of each member 7-Zip named in its errors: "ERROR: what : path".
std::map<std::string, std::string> flagged_members(const std::string& said) {
  std::map<std::string, std::string> flagged;
  size_t start = 0;
  while (start < said.size()) {
    size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    const std::string line = said.substr(start, end - start);
    start = end + 1;
    if (line.rfind("ERROR: ", 0) != 0) continue;
    // "ERROR: what : path", or "ERROR: what : path : link target".
    const size_t cut = line.find(" : ", 7);
    if (cut == std::string::npos) continue;
    const std::string problem = member_problem(line.substr(7, cut - 7), RESCUE_NAME);
    for (size_t from = cut + 3; from <= line.size();) {
      size_t next = line.find(" : ", from);
      if (next == std::string::npos) next = line.size();
      flagged.emplace(line.substr(from, next - from), problem);
      flagged.emplace(line.substr(cut + 3), problem);
      from = next + 3;
    }
  }
  return flagged;
}

uint32_t crc_of(const std::string& path, bool& read) {
  read = false;
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  unsigned char buffer[8192];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) crc = crc32(crc, buffer, static_cast<uInt>(got));
  read = !ferror(file);
  fclose(file);
  return static_cast<uint32_t>(crc);
}

// Where 7-Zip put each wanted member: its path made safe, the second and
// later of one name renamed as told (-aou).
std::vector<std::string> unpacked_paths(const std::vector<WantedMember>& wanted) {
  std::map<std::string, int> seen;
  std::vector<std::string> paths;
  for (const WantedMember& member : wanted) {
    const std::string path = unpacked_path(member.path);
    const int n = seen[path]++;
    paths.push_back(n == 0 ? path : renamed_path(path, n));
  }
  return paths;
}

// What 7-Zip said of an archive it gave no list of files for: the type it
// opened it as (`type`) or knew it for ("Cannot open the file as [zip]
// archive"), whether the list is encrypted, its last line.
UnlistedArchive unlisted_of(const std::string& type, const ChildRun& run, const ArchiveListing& listing) {
  UnlistedArchive unlisted;
  const std::string text = run.err + run.out;
  const size_t known = text.find("Cannot open the file as [");
  unlisted.known = type;
  if (unlisted.known.empty() && known != std::string::npos) {
    const size_t from = known + sizeof "Cannot open the file as [" - 1;
    unlisted.known = text.substr(from, text.find(']', from) - from);
  }
  unlisted.locked_list = listing.files.empty() && (text.find("ncrypted archive") != std::string::npos ||
                                                   text.find("Wrong password") != std::string::npos);
  unlisted.problems = listing.problems;
  std::string said = run.err;
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  unlisted.said = said.substr(said.rfind('\n') + 1);
  return unlisted;
}

// A wanted member as 7-Zip left it: taken, or refused with its sentence.
// The listed CRC is checked again where it is a CRC-32 (ZIP's and 7z's;
// LZH's is 16 bits, and 7-Zip checks it itself).
void judge_member(const ListedMember& listed, bool crc32_listed, const WantedMember& wanted, const std::string& into,
                  const std::string& relative, const std::string& flag, UnpackedDisk& disk) {
  uint64_t size = 0;
  if (!flag.empty()) {
    disk.refused.push_back({wanted.path, flag});
  } else if (relative.empty() || !plain_file_within(into, relative, size)) {
    const bool there = !relative.empty() && name_exists(into + "/" + relative);
    disk.refused.push_back({wanted.path, there ? MEMBER_NOT_PLAIN : MEMBER_NOT_UNPACKED});
  } else if (size > wanted.limit) {
    disk.refused.push_back({wanted.path, MEMBER_OVER_SIZE});
  } else {
    bool read = false;
    const bool check = crc32_listed && listed.has_crc;
    const uint32_t crc = check ? crc_of(into + "/" + relative, read) : 0;
    if (check && (!read || crc != listed.crc)) {
      disk.refused.push_back({wanted.path, member_problem("CRC Failed", RESCUE_NAME)});
    } else {
      disk.members.push_back({wanted.path, into + "/" + relative});
      disk.bytes += size;
    }
  }
}

}  // namespace

UnpackedDisk unpack_disk(const std::string& archive, const std::string& into, int depth, uint64_t held) {
  UnpackedDisk disk;
  ChildRun run;
  std::string failure;
  // "-p-": never a prompt; an encrypted member is refused.
  if (!run_seven_zip({"l", "-slt", "-bsp0", "-sccUTF-8", "-p-", "--", archive}, 0, run, failure, disk.no_seven_zip)) {
    disk.failure = archive_not_opened_text(failure);
    return disk;
  }
  const ArchiveListing listing = parse_archive_listing(run.out);
  disk.problems = listing.problems;
  const bool opened = (!listing.type.empty() && run.status != 2) || !listing.files.empty();
  if (!opened || !is_disk_type(listing.type) || run.out_cut) {
    const UnlistedArchive unlisted = unlisted_of(opened ? listing.type : "", run, listing);
    disk.no_archive = depth > 1 && is_no_archive(unlisted);
    disk.failure = unlisted_sentence(unlisted, RESCUE_NAME);
    return disk;
  }
  disk.opened = true;
  disk.streamed = is_compressed_file(listing.type);
  const MemberChoice choice = choose_members(listing.files, depth, disk.streamed, held, "the disk");
  disk.refused = choice.refused;
  disk.skipped = choice.skipped;
  if (choice.wanted.empty()) return disk;
  // The wanted members only, named in a list file: no name reaches 7-Zip's
  // command line, where it could act as a switch.
  const std::string list_path = into + ".list";
  FILE* list = fopen(list_path.c_str(), "wb");
  if (list == nullptr) {
    disk.failure = ARCHIVE_NO_LIST_ROOM;
    disk.opened = false;
    return disk;
  }
  for (const WantedMember& member : choice.wanted) fprintf(list, "%s\n", member.path.c_str());
  fclose(list);
  uint64_t largest = 0;
  for (const WantedMember& member : choice.wanted) largest = member.limit > largest ? member.limit : largest;
  ChildRun unpacking;
  const bool ran = run_seven_zip({"x", "-bsp0", "-bso0", "-sccUTF-8", "-scsUTF-8", "-p-", "-y", "-aou", "-spd",
                                  "-o" + into, "-i@" + list_path, "--", archive},
                                 largest + 1, unpacking, failure, disk.no_seven_zip);
  remove(list_path.c_str());
  if (!ran) {
    disk.failure = archive_not_unpacked_text(failure);
    disk.opened = false;
    return disk;
  }
  const std::map<std::string, std::string> flagged = flagged_members(unpacking.err);
  const std::vector<std::string> paths = unpacked_paths(choice.wanted);
  std::map<size_t, const ListedMember*> by_index;
  for (const ListedMember& listed : listing.files) by_index[listed.index] = &listed;
  for (size_t i = 0; i < choice.wanted.size(); ++i) {
    const auto flag = flagged.find(choice.wanted[i].path);
    judge_member(*by_index[choice.wanted[i].index], listing.type == "zip" || listing.type == "7z", choice.wanted[i],
                 into, paths[i], flag == flagged.end() ? "" : flag->second, disk);
  }
  return disk;
}

bool read_head(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes.resize(limit);
  const size_t got = fread(bytes.data(), 1, limit, file);
  bytes.resize(got);
  const bool ok = !ferror(file);
  fclose(file);
  return ok;
}
