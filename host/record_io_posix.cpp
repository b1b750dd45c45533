#include "host/record_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/created_files.h"

namespace {

bool is_refusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

RecordOpening record_open(const std::string& path) {
  RecordOpening result;
  // No open may wait for a FIFO's other end: the kind of file is checked next.
  constexpr int FLAGS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int access = O_RDWR;
  int handle = ::open(path.c_str(), access | FLAGS);
  bool created = false;
  if (handle < 0 && errno == ENOENT) {
    // The creating open's own handle is kept: under a umask that makes new
    // files read-only, the name could not be opened again for writing.
    handle = ::open(path.c_str(), access | O_CREAT | O_EXCL | FLAGS, 0666);
    created = handle >= 0;
    if (handle < 0 && errno != EEXIST) {
      result.error = errno;
      result.while_creating = true;
      return result;
    }
    if (handle < 0) handle = ::open(path.c_str(), access | FLAGS);  // made by another meanwhile
  }
  if (handle < 0 && is_refusal(errno)) handle = ::open(path.c_str(), (access = O_WRONLY) | FLAGS);
  if (handle < 0 && is_refusal(errno)) handle = ::open(path.c_str(), (access = O_RDONLY) | FLAGS);
  if (handle < 0) {
    result.error = errno;
    return result;
  }
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(handle);
    return result;
  }
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  if (created) created_file_note(handle, path, true);
  result.handle = handle;
  result.writable = access != O_RDONLY;
  return result;
}

long record_read(int handle, uint8_t* bytes, size_t count, uint64_t position, int& error) {
  size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(handle, bytes + got, count - got, static_cast<off_t>(position + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<long>(got);
}

int record_write(int handle, const uint8_t* bytes, size_t count, uint64_t position) {
  size_t put = 0;
  int error = 0;
  while (put < count && error == 0) {
    const ssize_t n = pwrite(handle, bytes + put, count - put, static_cast<off_t>(position + put));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n == 0) error = ENOSPC;
    if (n > 0) put += static_cast<size_t>(n);
  }
  created_file_touched(handle);  // as this run leaves it, whole or not
  return error;
}

bool record_same_file(int a, int b) {
  struct stat a_info, b_info;
  return fstat(a, &a_info) == 0 && fstat(b, &b_info) == 0 && a_info.st_dev == b_info.st_dev &&
         a_info.st_ino == b_info.st_ino;
}

int record_close(int handle) {
  created_file_closed(handle);
  return close(handle) == 0 ? 0 : errno;
}

bool record_file_exists(const std::string& path) {
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return false;
  struct stat info;
  const bool is_regular = fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
  close(handle);
  return is_regular;
}

bool failure_is_out_of_handles(int code) { return code == EMFILE || code == ENFILE; }
bool failure_is_lock_conflict(int code) { return code == EAGAIN || code == EWOULDBLOCK || code == ETXTBSY; }
bool failure_is_disk_full(int code) { return code == ENOSPC || code == EDQUOT || code == EFBIG; }
bool failure_is_no_room_to_create(int code) {
  return code == ENOSPC || code == EDQUOT;
}  // no inode left, or none granted
