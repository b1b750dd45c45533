// What each member of a disk is to a rescue, and which ones are unpacked:
// the kinds by name, the Mac's resource files, the bounds on members, on a
// disk as a whole and on archives inside archives, and 7-Zip's word for a
// member it could not unpack as the sentence the user reads. `reader` in
// the sentences is who reads the disk: "the page", "pubcvt-rescue".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint64_t MEMBER_LIMIT = 64ull * 1000 * 1000;
constexpr uint64_t DISK_LIMIT = 1000ull * 1000 * 1000;
constexpr int DEEPEST = 3;  // a disk given is 1 deep, an archive inside it 2

enum class MemberKind { Picture, Library, Archive, Other };

// By the name's ending: .ART, .SDR or .SHP, an archive's or a disk image's
// (ARCHIVE_ENDINGS), any letter case.
MemberKind member_kind(const std::string& name);

// The endings of archives and disk images, lower-case, which the page's
// choosers and the installed page's file handlers offer too.
extern const char* const ARCHIVE_ENDINGS[];
extern const size_t ARCHIVE_ENDING_COUNT;

// A member of a file compressed on its own (gzip, bzip2, xz ...) is named
// after the file ("disk" for "disk.tgz") and is most often an archive: it
// is taken as one unless its name says it is a picture or a library.
MemberKind member_kind_in(const std::string& name, bool streamed);

// Whether 7-Zip's name for an archive's type is a file compressed on its own.
bool is_compressed_file(const std::string& type);

// The Mac's copies of resource forks: anything under a "__MACOSX/" folder
// and every "._NAME". They are skipped without a word.
bool is_mac_resource(const std::string& path);

// Whether 7-Zip's name for an archive's type is a container (an archive, a
// compressed file, a disk or disc image): anything else 7-Zip reads (a
// program's sections, a picture's parts) is no archive and is not opened.
bool is_disk_type(const std::string& type);

// One entry of an archive's listing that is a file.
struct ListedMember {
  size_t index = 0;  // in the listing's order
  std::string path;
  uint64_t size = 0;  // 0 also when the archive does not say
  bool encrypted = false;
  bool has_crc = false;
  uint32_t crc = 0;
  bool link = false;  // a symbolic or hard link: a name for another file
};

// A member refused, with the sentence that follows its path.
struct RefusedMember {
  std::string path;
  std::string reason;
};

// A member to unpack and the most bytes it may have.
struct WantedMember {
  size_t index = 0;
  std::string path;
  uint64_t limit = 0;
};

struct MemberChoice {
  std::vector<WantedMember> wanted;
  std::vector<RefusedMember> refused;
  int skipped = 0;        // other files, counted
  uint64_t reserved = 0;  // the bytes set aside for the wanted ones
};

// Which members of an archive `depth` deep to unpack, in the listing's
// order, and which are refused before a byte is unpacked: the Mac's files
// dropped quietly, other files counted, a link, an encrypted member, an archive past
// DEEPEST and a member over MEMBER_LIMIT refused, and `held` (the bytes the
// disk's members already take) with the wanted ones kept within DISK_LIMIT
// (the bound of what `whole` names: "the page", "the disk"). `streamed`:
// the archive is a file compressed on its own (member_kind_in).
MemberChoice choose_members(const std::vector<ListedMember>& files, int depth, bool streamed, uint64_t held,
                            const std::string& whole);

// The sentence for a member 7-Zip reported with `text` ("CRC Failed",
// "Data Error", ...).
std::string member_problem(const std::string& text, const std::string& reader);

// The sentences of the other ways a member is left out.
extern const char MEMBER_OVER_SIZE[];  // more bytes than the archive said
extern const char MEMBER_NOT_UNPACKED[];
extern const char MEMBER_NOT_PLAIN[];         // a link, a device: nothing a disk's files are
extern const char MEMBER_UNPACKING_FAILED[];  // 7-Zip stopped before it came to the member
