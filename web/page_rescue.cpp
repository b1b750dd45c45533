// The rules of a rescue (rescue/) as the page asks them: what each member
// of a disk is, which are unpacked within the bounds, the names in the zip
// (safe, unique, the disk's folders kept), the plain sentences and the
// lines of NOT CONVERTED.txt, as pubcvt-rescue has them. Built into the
// page's pubcvt only. A list is built by one call for each of its items,
// then read back one item at a time; the answers are kept until the next
// call.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "rescue/drop_plan.h"
#include "rescue/member_rules.h"
#include "rescue/not_converted.h"
#include "rescue/output_names.h"
#include "rescue/picture_sentences.h"
#include "web/page_records.h"

namespace {

std::string rescue_answer;
std::set<std::string> taken_paths;
std::vector<ListedMember> listed_members;
MemberChoice member_choice;
std::vector<LeftOut> left_out;

const char* answer(const std::string& text) {
  rescue_answer = text;
  return rescue_answer.c_str();
}

// A size the page gives as a JavaScript number (a double), bounded.
uint64_t page_size(double size) { return size <= 0 ? 0 : size >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(size); }

}  // namespace

extern "C" {

// MemberKind's order: 0 a picture, 1 a library's half, 2 an archive, 3 another file.
uint32_t page_member_kind(const char* name, uint32_t streamed) {
  return static_cast<uint32_t>(member_kind_in(name, streamed != 0));
}

uint32_t page_is_mac_resource(const char* path) { return is_mac_resource(path) ? 1 : 0; }

// Whether 7-Zip's name for a type is a container, and one compressed on its own.
uint32_t page_is_container_type(const char* type) { return is_disk_type(type) ? 1 : 0; }
uint32_t page_is_compressed_file(const char* type) { return is_compressed_file(type) ? 1 : 0; }

// The archives' and disk images' endings, separated by blanks.
const char* page_archive_endings() {
  std::string endings;
  for (size_t i = 0; i < ARCHIVE_ENDING_COUNT; ++i) endings += (i == 0 ? "" : " ") + std::string(ARCHIVE_ENDINGS[i]);
  return answer(endings);
}

// The listing's files, one call each (`index` in the listing's order),
// then the choice of them.
void page_members_clear() { listed_members.clear(); }

void page_member_add(uint32_t index, const char* path, double size, uint32_t encrypted, uint32_t link) {
  ListedMember member;
  member.index = index;
  member.path = path;
  member.size = page_size(size);
  member.encrypted = encrypted != 0;
  member.link = link != 0;
  listed_members.push_back(member);
}

// Chooses among the members added, `held` bytes already held by the page.
void page_members_choose(uint32_t depth, uint32_t streamed, double held, PageMemberChoice* choice) {
  member_choice = choose_members(listed_members, static_cast<int>(depth), streamed != 0, page_size(held), "the page");
  listed_members.clear();
  choice->wanted = static_cast<uint32_t>(member_choice.wanted.size());
  choice->refused = static_cast<uint32_t>(member_choice.refused.size());
  choice->skipped = static_cast<uint32_t>(member_choice.skipped);
  choice->reserved = static_cast<uint32_t>(member_choice.reserved);  // within DISK_LIMIT
}

void page_member_wanted(uint32_t i, PageWantedMember* wanted) {
  wanted->index = static_cast<uint32_t>(member_choice.wanted.at(i).index);
  wanted->limit = static_cast<uint32_t>(member_choice.wanted.at(i).limit);  // within MEMBER_LIMIT
}

// The sentence for a member 7-Zip reported with `said` ("CRC Failed"), or,
// with `said` empty, for one left out as `how` says: "over" (more bytes
// than the archive said), "missing" (not unpacked, 7-Zip done) or "failed"
// (7-Zip stopped before it).
const char* page_member_problem(const char* said, const char* how) {
  const std::string way = how;
  if (*said != '\0') return answer(member_problem(said, "the page"));
  return answer(way == "over" ? MEMBER_OVER_SIZE : way == "missing" ? MEMBER_NOT_UNPACKED : MEMBER_UNPACKING_FAILED);
}

const char* page_member_refused_path(uint32_t i) { return answer(member_choice.refused.at(i).path); }
const char* page_member_refused_reason(uint32_t i) { return answer(member_choice.refused.at(i).reason); }

// A library half called `name` in `folder`: its library's name, whether it
// is the names file, and the key that pairs it with its other file.
const char* page_library_base(const char* name) { return answer(library_base(name)); }
uint32_t page_is_names_file(const char* name) { return is_names_file(name) ? 1 : 0; }
const char* page_library_key(const char* folder, const char* name) { return answer(library_key(folder, name)); }

// What the user gave that `label` is in: "DISK1" for "DISK1.zip/A.ZIP".
const char* page_drop_name(const char* label) { return answer(drop_name(label)); }

// A name in a zip, or of a file saved alone.
const char* page_zip_path(const char* path) { return answer(safe_output_path(path)); }
const char* page_file_name(const char* name) { return answer(safe_file_name(name)); }

// The names of one zip: each unique among those given since the last clear.
void page_unique_clear() { taken_paths.clear(); }
const char* page_unique_path(const char* path) { return answer(unique_output_path(path, taken_paths)); }

// The plain sentence for a picture called `name` of `size` bytes whose
// first `head_length` bytes (up to 512) are `head`; "" when there is none.
const char* page_plain_sentence(const char* name, const uint8_t* head, uint32_t head_length, double size) {
  return answer(plain_sentence(name, head, head_length, page_size(size)));
}

// The sentence a failed picture's card leads with (failure_sentence).
const char* page_failure_sentence(const char* shown_name, const char* sentence) {
  return answer(failure_sentence(shown_name, sentence));
}

// NOT CONVERTED.txt, a line for each call since the last clear.
void page_left_out_clear() { left_out.clear(); }

void page_left_picture(const char* shown_path, const char* shown_name, const char* error, const char* sentence) {
  left_out.push_back(picture_left_out(shown_path, shown_name, error, sentence));
}

void page_left_in_archive(const char* path, const char* reason) { left_out.push_back(left_in_archive(path, reason)); }

void page_left_waiting(const char* shown_path) { left_out.push_back({shown_path, "not converted yet"}); }

void page_left_other(const char* path, const char* why) { left_out.push_back({path, why}); }

void page_left_half(const char* folder, const char* here, const char* missing) {
  left_out.push_back(half_left_out(folder, here, missing));
}

const char* page_not_converted_text() { return answer(not_converted_text(left_out)); }

}  // extern "C"
