// icopik's record files: a library's files read and written a fixed-length
// record at a time (printmaster/records.h), and the probe that tells
// whether a file can be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "printmaster/records.h"

constexpr size_t READ_BLOCK_BYTES = 8192;  // whole records are read this many bytes at a time

// One open file read and written in records of a fixed length; record k
// lies at byte (k - 1) * length. Every failure but a read past the end ends
// the program through the fatal report.
struct RecordFile {
  std::string name;
  std::string path;  // the host's name for it
  uint16_t record_length = 0;
  int handle = -1;
  std::vector<uint8_t> buffer;
  bool end_flag = false;
  bool writable = false;  // false when only reading was granted
  // The records last read from the file: block_bytes of them from byte
  // block_start on; a block shorter than its capacity met the file's end.
  std::vector<uint8_t> read_block;
  uint64_t block_start = 0;
  size_t block_bytes = 0;

  // Opens for reading and writing, creating a missing file empty; a file the
  // system refuses is tried for writing only, then for reading only. Only a
  // regular file (or a link to one) is a record file: anything else is
  // "Path/File access error", and the open never waits on a FIFO.
  void open(const std::string& file_name, uint16_t length);
  // Fills the buffer with record k; bytes the file lacks read as 0. Reads
  // go through a block of whole records; a write drops the block.
  void read_record(int32_t k);
  bool at_end() const { return end_flag; }
  // Writes the buffer as record k, growing the file as needed.
  void write_record(int32_t k);
};

// True when both are open on the same file (device and inode), through
// whatever names or links.
bool same_file(const RecordFile& a, const RecordFile& b);

// Closes every RecordFile that is open.
void close_all();

// Bytes 1 to 15 of the record, then a zero byte.
IconNameRecord make_output_name(const IconNameRecord& name);

// True when the file can be opened for reading. Anything but a regular
// file (a directory, a FIFO, a device), or a name with "*" or "?", is absent.
bool library_file_exists(const std::string& name);
