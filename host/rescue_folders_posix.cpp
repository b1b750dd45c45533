#include "host/rescue_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The names in an open folder but "." and "..".
std::vector<std::string> names_in(DIR* dir) {
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

void remove_below(int parent, const std::string& name) {
  struct stat info;
  if (fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      DIR* dir = fdopendir(fd);
      if (dir != nullptr) {
        for (const std::string& child : names_in(dir)) remove_below(fd, child);
        closedir(dir);
      } else {
        close(fd);
      }
    }
    unlinkat(parent, name.c_str(), AT_REMOVEDIR);
  } else {
    unlinkat(parent, name.c_str(), 0);
  }
}

bool walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& files) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> names = names_in(dir);
  closedir(dir);
  for (const std::string& name : names) {
    struct stat info;
    const std::string path = folder + "/" + name;
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode))
      walk(path, prefix + name + "/", files);
    else if (S_ISREG(info.st_mode))
      files.push_back(prefix + name);
  }
  return true;
}

}  // namespace

std::string make_private_folder(const std::string& parent, const char* prefix) {
  std::string pattern = parent + "/" + prefix + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return "";
  return std::string(name.data());
}

bool make_folder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

void remove_tree(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  remove_below(fd, slash == std::string::npos ? path : path.substr(slash + 1));
  close(fd);
}

bool files_below(const std::string& folder, std::vector<std::string>& files) {
  if (!walk(folder, "", files)) return false;
  std::sort(files.begin(), files.end());
  return true;
}

bool plain_file_within(const std::string& root, const std::string& relative, uint64_t& size) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  size_t start = 0;
  while (fd >= 0) {
    const size_t slash = relative.find('/', start);
    const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") break;
    if (slash == std::string::npos) {
      struct stat info;
      const bool plain = fstatat(fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
      close(fd);
      if (plain) size = static_cast<uint64_t>(info.st_size);
      return plain;
    }
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    fd = next;
    start = slash + 1;
  }
  if (fd >= 0) close(fd);
  return false;
}

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
