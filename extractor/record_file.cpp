#include "extractor/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "extractor/drive_c.h"
#include "extractor/fatal_report.h"

namespace {

std::vector<RecordFile*> open_files;

bool is_lock_conflict(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ETXTBSY; }
bool is_refusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The byte position of record k, or false when k is below 1 or the position
// does not fit in 32 bits.
bool record_position(int32_t k, uint16_t length, off_t& position) {
  if (k < 1) return false;
  const uint64_t at = uint64_t(uint32_t(k) - 1u) * length;
  if (at > 0xFFFFFFFFull) return false;
  position = static_cast<off_t>(at);
  return true;
}

}  // namespace

Fatal open_failure(int error, bool creating) {
  if (error == EMFILE || error == ENFILE || (creating && error == ENOSPC)) return Fatal::TooManyFiles;
  if (is_lock_conflict(error)) return Fatal::PermissionDenied;
  return Fatal::PathFileAccess;
}

Fatal write_failure(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return Fatal::DiskFull;
  if (is_lock_conflict(error)) return Fatal::PermissionDenied;
  return Fatal::PathFileAccess;
}

Fatal read_failure(int error) { return is_lock_conflict(error) ? Fatal::PermissionDenied : Fatal::PathFileAccess; }

void RecordFile::open(const std::string& file_name, uint16_t length) {
  name = file_name;
  record_length = length;
  buffer.assign(length, 0);
  end_flag = false;
  const std::string path = host_path(file_name);
  // No open may wait for a FIFO's other end: the kind of file is checked next.
  constexpr int FLAGS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int access = O_RDWR;
  handle = ::open(path.c_str(), access | FLAGS);
  if (handle < 0 && errno == ENOENT) {
    const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | FLAGS, 0666);
    if (created < 0 && errno != EEXIST) fatal_report(open_failure(errno, true));
    if (created >= 0) close(created);
    handle = ::open(path.c_str(), access | FLAGS);
  }
  if (handle < 0 && is_refusal(errno)) handle = ::open(path.c_str(), (access = O_WRONLY) | FLAGS);
  if (handle < 0 && is_refusal(errno)) handle = ::open(path.c_str(), (access = O_RDONLY) | FLAGS);
  if (handle < 0) fatal_report(open_failure(errno, false));
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(handle);
    handle = -1;
    fatal_report(Fatal::PathFileAccess);
  }
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  writable = access != O_RDONLY;
  open_files.push_back(this);
}

void RecordFile::read_record(int32_t k) {
  off_t position;
  if (!record_position(k, record_length, position)) fatal_report(Fatal::BadRecordNumber);
  size_t got = 0;
  while (got < record_length) {
    const ssize_t n = pread(handle, buffer.data() + got, record_length - got, position + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fatal_report(read_failure(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  memset(buffer.data() + got, 0, record_length - got);
  end_flag = got < record_length;
}

void RecordFile::write_record(int32_t k) {
  off_t position;
  if (!record_position(k, record_length, position)) fatal_report(Fatal::BadRecordNumber);
  size_t put = 0;
  while (put < record_length) {
    const ssize_t n = pwrite(handle, buffer.data() + put, record_length - put, position + static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fatal_report(write_failure(errno));
    if (n == 0) fatal_report(Fatal::DiskFull);
    put += static_cast<size_t>(n);
  }
}

bool same_file(const RecordFile& a, const RecordFile& b) {
  struct stat a_info, b_info;
  return fstat(a.handle, &a_info) == 0 && fstat(b.handle, &b_info) == 0 && a_info.st_dev == b_info.st_dev &&
         a_info.st_ino == b_info.st_ino;
}

void close_all() {
  std::vector<RecordFile*> files;
  files.swap(open_files);
  int failure = 0;
  for (RecordFile* file : files) {
    if (file->handle >= 0 && close(file->handle) != 0 && failure == 0) failure = errno;
    file->handle = -1;
  }
  if (failure != 0) fatal_report(write_failure(failure));
}

IconNameRecord make_output_name(const IconNameRecord& name) {
  IconNameRecord out = name;
  out.bytes[NAME_RECORD_LENGTH - 1] = 0;
  return out;
}

void file_exists(const std::string& name_with_zero, int16_t& result) {
  const std::string name = name_with_zero.substr(0, name_with_zero.find('\0'));
  result = 0;
  if (name.find_first_of("*?") != std::string::npos) return;
  const std::string path = host_path(name);
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return;
  struct stat info;
  const bool is_regular = fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
  close(handle);
  if (is_regular) result = -1;
}
