#include "host/picture_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return i == a.size() && b[i] == '\0';
}

// The first name in byte order in `directory` that matches `file` ignoring
// case and is a regular file (or a link to one). Empty when there is none.
std::string find_ignoring_case(const std::string& directory, const std::string& file) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return "";
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    if (!equal_ignoring_case(file, entry->d_name)) continue;
    if (!best.empty() && best <= entry->d_name) continue;
    struct stat info;
    std::string path = directory + entry->d_name;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) best = entry->d_name;
  }
  closedir(dir);
  return best;
}

}  // namespace

std::string host_file_name(const std::string& name) {
  std::string host = name;
  for (char& c : host)
    if (c == '\\') c = '/';
  return host;
}

FILE* open_input_file(const std::string& name) {
  FILE* file = fopen(name.c_str(), "rb");
  if (file != nullptr || errno != ENOENT || name.empty()) return file;
  const int missing = errno;
  const size_t slash = name.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string match = find_ignoring_case(directory, name.substr(directory.size()));
  if (match.empty()) {
    errno = missing;
    return nullptr;
  }
  return fopen((directory + match).c_str(), "rb");
}

FILE* open_output_file(const std::string& name, FILE* input, bool& same_as_input) {
  same_as_input = false;
  // Non-blocking, so that a FIFO with no reader fails rather than hangs;
  // once open, the writes block as usual.
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  struct stat in_info, out_info;
  bool ok = flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
  ok = ok && fstat(fileno(input), &in_info) == 0 && fstat(fd, &out_info) == 0;
  if (ok && in_info.st_dev == out_info.st_dev && in_info.st_ino == out_info.st_ino) {
    same_as_input = true;
    ok = false;
  }
  // Only a file that holds something is emptied: ext4 takes the truncation
  // of a file for its replacement and then writes all of it out at close.
  if (ok && S_ISREG(out_info.st_mode) && out_info.st_size > 0) ok = ftruncate(fd, 0) == 0;
  FILE* stream = ok ? fdopen(fd, "wb") : nullptr;
  if (stream == nullptr) {
    const int code = errno;
    close(fd);
    errno = code;
  }
  return stream;
}
