#include "extractor/record_file.h"

#include <algorithm>
#include <cstring>

#include "extractor/drive_c.h"
#include "extractor/fatal_report.h"
#include "host/record_io.h"

namespace {

std::vector<RecordFile*> open_files;

// The byte position of record k, or false when k is below 1 or the position
// does not fit in 32 bits.
bool record_position(int32_t k, uint16_t length, uint64_t& position) {
  if (k < 1) return false;
  position = uint64_t(uint32_t(k) - 1u) * length;
  return position <= 0xFFFFFFFFull;
}

Fatal read_failure(int error) {
  return failure_is_lock_conflict(error) ? Fatal::PermissionDenied : Fatal::PathFileAccess;
}

}  // namespace

void RecordFile::open(const std::string& file_name, uint16_t length) {
  name = file_name;
  record_length = length;
  buffer.assign(length, 0);
  end_flag = false;
  path = host_path(file_name);
  const RecordOpening opening = record_open(path);
  if (opening.handle < 0)
    fatal_report(opening.error == 0 ? Fatal::PathFileAccess : open_failure(opening.error, opening.while_creating));
  handle = opening.handle;
  writable = opening.writable;
  open_files.push_back(this);
}

void RecordFile::read_record(int32_t k) {
  uint64_t position;
  if (!record_position(k, record_length, position)) fatal_report(Fatal::BadRecordNumber);
  // The listing reads every record in turn: a block of them per read.
  const size_t capacity = std::max<size_t>(1, READ_BLOCK_BYTES / record_length) * record_length;
  if (read_block.size() != capacity || position < block_start || position + record_length > block_start + capacity) {
    read_block.resize(capacity);
    int error = 0;
    const long got = ::record_read(handle, read_block.data(), capacity, position, error);
    if (got < 0) fatal_report(read_failure(error));
    block_start = position;
    block_bytes = static_cast<size_t>(got);
  }
  const size_t offset = static_cast<size_t>(position - block_start);
  const size_t got = offset < block_bytes ? std::min<size_t>(record_length, block_bytes - offset) : 0;
  memcpy(buffer.data(), read_block.data() + offset, got);
  memset(buffer.data() + got, 0, record_length - got);
  end_flag = got < record_length;
}

void RecordFile::write_record(int32_t k) {
  uint64_t position;
  if (!record_position(k, record_length, position)) fatal_report(Fatal::BadRecordNumber);
  read_block.clear();  // what it holds may be written over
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

IconNameRecord make_output_name(const IconNameRecord& name) {
  IconNameRecord out = name;
  out.bytes[NAME_RECORD_LENGTH - 1] = 0;
  return out;
}

bool library_file_exists(const std::string& name) {
  return name.find_first_of("*?") == std::string::npos && record_file_exists(host_path(name));
}
