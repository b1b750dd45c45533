#include "rescue/member_rules.h"

#include "rescue/path_parts.h"

namespace {

const char* const CONTAINER_TYPES[] = {
    "zip",      "7z",    "Lzh",  "Arj",  "Cab",  "Rar",  "Rar5", "tar",      "gzip",   "bzip2", "xz",
    "Z",        "lzma",  "zstd", "wim",  "Cpio", "Ar",   "Rpm",  "Xar",      "Dmg",    "Nsis",  "Chm",
    "Compound", "Split", "FAT",  "NTFS", "Ext",  "HFS",  "APFS", "SquashFS", "CramFS", "Iso",   "Udf",
    "MBR",      "GPT",   "APM",  "VHD",  "VHDX", "VMDK", "VDI",  "QCOW",     "Sparse"};
const char* const COMPRESSED_TYPES[] = {"gzip", "bzip2", "xz", "Z", "lzma", "zstd"};

// The characters after the name's last ".", lower-case; empty with none.
std::string ending_of(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : lower_ascii(name.substr(dot + 1));
}

bool contains(const std::string& text, const char* what) { return lower_ascii(text).find(what) != std::string::npos; }

template <size_t N>
bool listed(const char* const (&names)[N], const std::string& name) {
  for (const char* known : names)
    if (name == known) return true;
  return false;
}

}  // namespace

const char* const ARCHIVE_ENDINGS[] = {"zip", "lzh", "lha", "exe", "img", "ima", "dsk", "vfd",  "7z",
                                       "arj", "cab", "rar", "iso", "tar", "tgz", "tbz", "tbz2", "txz",
                                       "taz", "gz",  "bz2", "xz",  "wim", "swm", "vhd", "cpio"};
const size_t ARCHIVE_ENDING_COUNT = sizeof ARCHIVE_ENDINGS / sizeof ARCHIVE_ENDINGS[0];

const char MEMBER_OVER_SIZE[] = "is larger than its archive says: left out";
const char MEMBER_NOT_UNPACKED[] = "was not unpacked by 7-Zip";
const char MEMBER_NOT_PLAIN[] = "is not a plain file (a link or a device): not taken";
const char MEMBER_UNPACKING_FAILED[] = "could not be unpacked";

MemberKind member_kind(const std::string& name) {
  const std::string ending = ending_of(name);
  if (ending == "art") return MemberKind::Picture;
  if (ending == "sdr" || ending == "shp") return MemberKind::Library;
  for (size_t i = 0; i < ARCHIVE_ENDING_COUNT; ++i)
    if (ending == ARCHIVE_ENDINGS[i]) return MemberKind::Archive;
  return MemberKind::Other;
}

MemberKind member_kind_in(const std::string& name, bool streamed) {
  const MemberKind kind = member_kind(name);
  return streamed && kind == MemberKind::Other ? MemberKind::Archive : kind;
}

bool is_compressed_file(const std::string& type) { return listed(COMPRESSED_TYPES, type); }

bool is_mac_resource(const std::string& path) {
  if (path.rfind("__MACOSX/", 0) == 0 || path.find("/__MACOSX/") != std::string::npos) return true;
  const size_t slash = path.rfind('/');
  return path.compare(slash == std::string::npos ? 0 : slash + 1, 2, "._") == 0;
}

bool is_disk_type(const std::string& type) { return listed(CONTAINER_TYPES, type); }

MemberChoice choose_members(const std::vector<ListedMember>& files, int depth, bool streamed, uint64_t held,
                            const std::string& whole) {
  MemberChoice choice;
  for (const ListedMember& entry : files) {
    if (is_mac_resource(entry.path)) continue;
    const MemberKind kind = member_kind_in(entry.path, streamed);
    if (kind == MemberKind::Other) {
      ++choice.skipped;
    } else if (entry.link) {
      choice.refused.push_back({entry.path, "is a link (a name for another file), not a file: left out"});
    } else if (entry.encrypted) {
      choice.refused.push_back({entry.path, "is encrypted"});
    } else if (kind == MemberKind::Archive && depth >= DEEPEST) {
      choice.refused.push_back({entry.path, "is an archive inside " + std::to_string(DEEPEST) + " others: not opened"});
    } else if (entry.size > MEMBER_LIMIT) {
      choice.refused.push_back({entry.path, "is larger than 64 MB"});
    } else {
      // A size the archive does not give is bounded all the same.
      const uint64_t limit = entry.size > 0 ? entry.size : MEMBER_LIMIT;
      if (held + choice.reserved + limit > DISK_LIMIT) {
        choice.refused.push_back({entry.path, "would take " + whole + " past 1 GB of unpacked files"});
      } else {
        choice.reserved += limit;
        choice.wanted.push_back({entry.index, entry.path, limit});
      }
    }
  }
  return choice;
}

std::string member_problem(const std::string& text, const std::string& reader) {
  if (contains(text, "crc failed")) return "is damaged (its checksum does not match)";
  if (contains(text, "wrong password") || contains(text, "encrypted")) return "is encrypted";
  if (contains(text, "unsupported method")) return "uses a compression " + reader + " cannot read";
  if (contains(text, "unexpected end")) return "is cut short (the archive ends inside it)";
  if (contains(text, "data error")) return "is damaged (its data cannot be unpacked)";
  return "could not be unpacked (7-Zip: " + text + ")";
}
