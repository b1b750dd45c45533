#include "extractor/drive_c.h"

#include <cstdlib>
#include <vector>

#include "host/directory.h"
#include "host/process_start.h"

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The entry of `directory` named `component`, exactly if there is one, else
// the first in byte order that matches ignoring case, else `component` itself
// (a file still to be created keeps the name as formed).
std::string find_component(const std::string& directory, const std::string& component) {
  const std::string joined = directory.back() == HOST_SEPARATOR ? directory : directory + HOST_SEPARATOR;
  if (name_exists(joined + component)) return component;
  std::vector<std::string> names;
  if (!directory_names(directory, names)) return component;
  std::string best;
  for (const std::string& name : names)
    if (equal_ignoring_case(name, component) && (best.empty() || name < best)) best = name;
  return best.empty() ? component : best;
}

bool has_drive_c_prefix(const std::string& name) {
  return name.size() >= 3 && (name[0] == 'c' || name[0] == 'C') && name[1] == ':' &&
         (name[2] == '\\' || name[2] == '/');
}

}  // namespace

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

std::string drive_c_root() {
  const std::string root = environment_text("ICOPIK_DRIVE_C");
  return !root.empty() ? root : default_drive_c_root();
}

std::string host_path(const std::string& dos_name) {
  if (!has_drive_c_prefix(dos_name)) return dos_name;
  std::vector<std::string> components;
  std::string part;
  const std::string rest = dos_name.substr(3) + "\\";
  for (char c : rest) {
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    if (part == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.push_back(part);
    }
    part.clear();
  }
  std::string path = drive_c_root();
  for (const std::string& component : components) {
    if (path.back() != HOST_SEPARATOR) path += HOST_SEPARATOR;  // a root such as C:\ ends in one
    path += find_component(path, component);
  }
  return path;
}

bool current_directory_below_root(std::string& relative) {
  relative.clear();
  std::string here;
  if (!current_directory(here)) return false;
  const std::string root = resolved_path(drive_c_root());
  if (root.empty()) return false;
  const std::string prefix = root.back() == HOST_SEPARATOR ? root : root + HOST_SEPARATOR;
  if (names_match(here, root) || here.size() < prefix.size() || !names_match(here.substr(0, prefix.size()), prefix))
    return true;
  relative = here.substr(prefix.size());
  for (char& c : relative)
    if (c == HOST_SEPARATOR) c = '\\';
  return true;
}
