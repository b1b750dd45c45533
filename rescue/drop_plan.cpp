#include "rescue/drop_plan.h"

#include <algorithm>

#include "rescue/output_names.h"
#include "rescue/path_parts.h"

bool is_names_file(const std::string& name) {
  return name.size() >= 4 && lower_ascii(name.substr(name.size() - 4)) == ".sdr";
}

std::string library_base(const std::string& name) { return name.substr(0, name.size() < 4 ? 0 : name.size() - 4); }

std::string library_key(const std::string& folder, const std::string& name) {
  return lower_name(folder + library_base(name));
}

void take_library_half(DropPlan& plan, const FoundFile& half) {
  const std::string base = library_base(half.name);
  const std::string key = library_key(half.folder, half.name);
  auto found = plan.halves.find(key);
  if (found == plan.halves.end()) {
    LibraryPair pair;
    pair.base = base;
    pair.folder = half.folder;
    found = plan.halves.emplace(key, pair).first;
    plan.halves_order.push_back(key);
  }
  LibraryPair& pair = found->second;
  if (is_names_file(half.name)) {
    pair.names_file = half.name;
    pair.names_source = half.source;
  } else {
    pair.shapes_file = half.name;
    pair.shapes_source = half.source;
  }
  if (!pair.names_file.empty() && !pair.shapes_file.empty()) {
    plan.libraries.push_back(pair);
    plan.halves.erase(found);
    plan.halves_order.erase(std::find(plan.halves_order.begin(), plan.halves_order.end(), key));
  }
}

void take_single_file(DropPlan& plan, const FoundFile& file) {
  const MemberKind kind = member_kind(file.name);
  if (kind == MemberKind::Library) {
    take_library_half(plan, file);
  } else if (kind == MemberKind::Archive) {
    plan.archives.push_back({file.name, "", file.name, file.source, 1});
  } else {
    plan.pictures.push_back(file);
    ++plan.pictures_found;
  }
}

void take_members(DropPlan& plan, const ArchiveToOpen& where, const std::vector<FoundMember>& members,
                  const std::vector<RefusedMember>& refused, int skipped) {
  plan.skipped += skipped;
  for (const FoundMember& member : members) {
    const size_t cut = member.path.rfind('/');
    const std::string name = cut == std::string::npos ? member.path : member.path.substr(cut + 1);
    const std::string folder = where.folder + (cut == std::string::npos ? "" : member.path.substr(0, cut + 1));
    const FoundFile found{name, folder, member.source};
    switch (member_kind_in(name, where.streamed)) {
      case MemberKind::Picture:
        plan.pictures.push_back(found);
        ++plan.pictures_found;
        break;
      case MemberKind::Library: take_library_half(plan, found); break;
      case MemberKind::Archive:
        plan.archives.push_back({where.label + (where.label.back() == '/' ? "" : "/") + member.path,
                                 folder + name + "/", member.path, member.source, where.depth + 1});
        break;
      case MemberKind::Other: ++plan.skipped; break;
    }
  }
  for (const RefusedMember& member : refused) {
    const LeftOut line = left_in_archive(where.folder + member.path, member.reason);
    if (member_kind(member.path) == MemberKind::Picture)
      plan.pictures_left.push_back(line);
    else
      plan.others_left.push_back(line);
  }
}

LeftOut half_left_out(const std::string& folder, const std::string& here, const std::string& missing) {
  return {folder + here, folder + missing + ", the library's other file, is not there: its icons are not written"};
}

void close_halves(DropPlan& plan) {
  for (const std::string& key : plan.halves_order) {
    const LibraryPair& pair = plan.halves.at(key);
    const bool has_names = !pair.names_file.empty();
    const std::string here = has_names ? pair.names_file : pair.shapes_file;
    const std::string missing = pair.base + (has_names ? ".SHP" : ".SDR");
    plan.others_left.push_back(half_left_out(pair.folder, here, missing));
  }
  plan.halves.clear();
  plan.halves_order.clear();
}

void archive_not_opened(DropPlan& plan, const std::string& label, const std::string& why) {
  plan.others_left.push_back({label, why});
}
