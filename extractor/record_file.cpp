#include "extractor/record_file.h"

#include <algorithm>
#include <cstring>

#include "extractor/drive_c.h"
#include "extractor/fatal_report.h"
#include "host/record_io.h"

namespace {

std::vector<RecordFile*> open_files;
// The host paths of files this run created and has not written to.
std::vector<std::string> created_unwritten;

// The byte position of record k, or false when k is below 1 or the position
// does not fit in 32 bits.
bool record_position(int32_t k, uint16_t length, uint64_t& position) {
  if (k < 1) return false;
  position = uint64_t(uint32_t(k) - 1u) * length;
  return position <= 0xFFFFFFFFull;
}

}  // namespace

Fatal open_failure(int error, bool creating) {
  if (failure_is_out_of_handles(error) || (creating && failure_is_no_room_to_create(error))) return Fatal::TooManyFiles;
  if (failure_is_lock_conflict(error)) return Fatal::PermissionDenied;
  return Fatal::PathFileAccess;
}

Fatal write_failure(int error) {
  if (failure_is_disk_full(error)) return Fatal::DiskFull;
  if (failure_is_lock_conflict(error)) return Fatal::PermissionDenied;
  return Fatal::PathFileAccess;
}

Fatal read_failure(int error) {
  return failure_is_lock_conflict(error) ? Fatal::PermissionDenied : Fatal::PathFileAccess;
}

void RecordFile::open(const std::string& file_name, uint16_t length) {
  name = file_name;
  record_length = length;
  buffer.assign(length, 0);
  end_flag = false;
  path = host_path(file_name);
  const RecordOpening opening = record_open(path);
  if (opening.created) created_unwritten.push_back(path);
  if (opening.handle < 0)
    fatal_report(opening.error == 0 ? Fatal::PathFileAccess : open_failure(opening.error, opening.while_creating));
  handle = opening.handle;
  writable = opening.writable;
  open_files.push_back(this);
}

void RecordFile::read_record(int32_t k) {
  uint64_t position;
  if (!record_position(k, record_length, position)) fatal_report(Fatal::BadRecordNumber);
  int error = 0;
  const long got = ::record_read(handle, buffer.data(), record_length, position, error);
  if (got < 0) fatal_report(read_failure(error));
  memset(buffer.data() + got, 0, record_length - static_cast<size_t>(got));
  end_flag = static_cast<size_t>(got) < record_length;
}

void RecordFile::write_record(int32_t k) {
  uint64_t position;
  if (!record_position(k, record_length, position)) fatal_report(Fatal::BadRecordNumber);
  // From the first write on, a file this run created is the run's output.
  created_unwritten.erase(std::remove(created_unwritten.begin(), created_unwritten.end(), path),
                          created_unwritten.end());
  const int error = ::record_write(handle, buffer.data(), record_length, position);
  if (error != 0) fatal_report(write_failure(error));
}

bool same_file(const RecordFile& a, const RecordFile& b) { return record_same_file(a.handle, b.handle); }

void close_all() {
  std::vector<RecordFile*> files;
  files.swap(open_files);
  int failure = 0;
  for (RecordFile* file : files) {
    const int error = file->handle >= 0 ? record_close(file->handle) : 0;
    if (error != 0 && failure == 0) failure = error;
    file->handle = -1;
  }
  if (failure != 0) fatal_report(write_failure(failure));
}

void remove_unwritten_created_files() {
  std::vector<RecordFile*> files;
  files.swap(open_files);
  for (RecordFile* file : files) {
    if (file->handle >= 0) record_close(file->handle);
    file->handle = -1;
  }
  std::vector<std::string> paths;
  paths.swap(created_unwritten);
  for (const std::string& created : paths) record_remove(created);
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
  if (record_file_exists(host_path(name))) result = -1;
}
