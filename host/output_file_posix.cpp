#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host/created_files.h"
#include "host/stream_close.h"

namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

FILE* stream_of(int fd) {
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    const int code = errno;
    close(fd);
    errno = code;
  }
  return stream;
}

// A created file, noted before its stream is handed out.
bool take_created(int fd, const std::string& path, OutputFile& file) {
  if (!created_file_note(fd, path, false)) {
    const int code = errno != 0 ? errno : EMFILE;
    close(fd);
    unlink(path.c_str());
    errno = code;
    return false;
  }
  file.stream = stream_of(fd);
  if (file.stream == nullptr) {
    const int code = errno;
    created_file_remove(fd);
    errno = code;
    return false;
  }
  return true;
}

// The file the name leads to, through every link: the one to replace.
std::string final_path(const std::string& name) {
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

// Opens a temporary file beside `path`, as its owner and permissions
// (where this user may give them), for the new file.
bool open_beside(const struct stat& old_info, OutputFile& file) {
  const size_t slash = file.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : file.path.substr(0, slash + 1);
  const std::string base = file.path.substr(folder.size());
  std::string pattern = folder + "." + base + ".XXXXXX";
  const int fd = mkostemp(&pattern[0], O_CLOEXEC);
  if (fd < 0) return false;
  // Where the owner cannot be kept, the file becomes this user's, as a copy.
  const int owner_kept = fchown(fd, old_info.st_uid, old_info.st_gid);
  const int mode_kept = fchmod(fd, old_info.st_mode & 0777);
  static_cast<void>(owner_kept);
  static_cast<void>(mode_kept);
  file.temporary = pattern;
  return take_created(fd, pattern, file);
}

}  // namespace

bool output_file_open(const std::string& name, bool replace, FILE* input, bool& same_as_input, OutputFile& file) {
  same_as_input = false;
  file = OutputFile();
  file.path = name;
  constexpr int FLAGS = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  int fd = open(name.c_str(), FLAGS | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) return take_created(fd, name, file);
  if (errno != EEXIST || !replace) return false;
  // Non-blocking, so that a FIFO with no reader fails rather than hangs.
  fd = open(name.c_str(), FLAGS | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat in_info, out_info;
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || fstat(fd, &out_info) != 0) {
    const int code = errno;
    close(fd);
    errno = code;
    return false;
  }
  if (input != nullptr && fstat(fileno(input), &in_info) == 0 && same_file(in_info, out_info)) {
    close(fd);
    same_as_input = true;
    return false;
  }
  if (!S_ISREG(out_info.st_mode)) {  // a device or a FIFO: written as it is
    file.stream = stream_of(fd);
    return file.stream != nullptr;
  }
  close(fd);  // it could be opened for writing: it may be replaced
  file.path = final_path(name);
  return open_beside(out_info, file);
}

int output_file_finish(OutputFile& file) {
  FILE* stream = file.stream;
  file.stream = nullptr;
  const int fd = fileno(stream);
  int code = stream_flush_code(stream, EIO);
  if (code == 0 && !file.temporary.empty() && rename(file.temporary.c_str(), file.path.c_str()) != 0)
    code = errno != 0 ? errno : EIO;
  if (code == 0) created_file_keep(fd);
  if (code != 0) created_file_remove(fd);
  created_file_closed(fd);
  return stream_close_code(stream, code, EIO);  // a close that fails: complete, but its last bytes may be lost
}

void output_file_abandon(OutputFile& file) {
  if (file.stream == nullptr) return;
  const int fd = fileno(file.stream);
  created_file_remove(fd);
  created_file_closed(fd);
  fclose(file.stream);
  file.stream = nullptr;
}
