// PrintMaster icon libraries: fixed-length record files, the name and
// shape records, and the probe that tells whether a file can be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extractor/messages.h"

constexpr uint16_t NAME_RECORD_LENGTH = 16;
constexpr uint16_t SHAPE_RECORD_LENGTH = 577;

struct IconNameRecord {
  uint8_t bytes[NAME_RECORD_LENGTH];
};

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

  // Opens for reading and writing, creating a missing file empty; a file the
  // system refuses is tried for writing only, then for reading only. Only a
  // regular file (or a link to one) is a record file: anything else is
  // "Path/File access error", and the open never waits on a FIFO.
  void open(const std::string& file_name, uint16_t length);
  // Fills the buffer with record k; bytes the file lacks read as 0.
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
