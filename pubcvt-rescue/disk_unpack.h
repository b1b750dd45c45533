// One archive or disk image opened with 7-Zip (Debian's 7zz), as the page
// opens it: listed, every member judged before a byte is unpacked, the
// wanted ones unpacked into a folder of their own, and a member 7-Zip
// flagged, or one larger than it was said to be, never taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rescue/drop_plan.h"
#include "rescue/member_rules.h"

struct UnpackedDisk {
  bool opened = false;
  bool streamed = false;      // a file compressed on its own (member_kind_in)
  std::string failure;        // why it was not opened, the sentence after its name
  bool no_seven_zip = false;  // 7zz could not be started at all
  std::vector<FoundMember> members;
  std::vector<RefusedMember> refused;
  std::vector<std::string> problems;  // 7-Zip's word on damaged headers
  int skipped = 0;
  uint64_t bytes = 0;  // what the members taken hold
};

// Lists and unpacks `archive` into the new folder `into`, `depth` deep,
// `held` bytes of the disk already unpacked.
UnpackedDisk unpack_disk(const std::string& archive, const std::string& into, int depth, uint64_t held);

// The bytes of a file, whole, up to `limit`; false when it cannot be read.
bool read_head(const std::string& path, std::vector<uint8_t>& bytes, size_t limit);
