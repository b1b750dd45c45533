// icopik's record files on this host: only regular files (or links to
// one), read and written at byte positions; the identity that tells two
// names of one file apart; and the failure codes sorted into the kinds the
// program reports. Failure codes are errno numbers on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct RecordOpening {
  int handle = -1;              // -1 when the open failed
  int error = 0;                // the failure code; 0 for a file that is not a regular file
  bool while_creating = false;  // the failure came creating a missing file
  bool writable = false;        // false when only reading was granted
};

// Opens for reading and writing, creating a missing file empty; a file the
// system refuses is tried for writing only, then for reading only. Never
// waits on a FIFO; anything but a regular file is closed again and fails.
// A file this open creates is noted, watched, among the run's created
// files (host/created_files.h) until the run keeps or removes them.
RecordOpening record_open(const std::string& path);

// Reads up to `count` bytes at `position`, as many as the file holds.
// Returns the bytes read, or -1 with `error` set.
long record_read(int handle, uint8_t* bytes, size_t count, uint64_t position, int& error);

// Writes `count` bytes at `position`, growing the file as needed. Returns
// 0, or the failure code (ENOSPC for a write that makes no progress). A
// file the run created stays the run's to remove, as the write left it.
int record_write(int handle, const uint8_t* bytes, size_t count, uint64_t position);

// True when both handles are open on the same file, through any names or links.
bool record_same_file(int a, int b);

// Closes the handle. Returns 0 or the failure code.
int record_close(int handle);

// True when `path` is a regular file (or a link to one) that can be opened
// for reading; a FIFO, a device or a directory is not.
bool record_file_exists(const std::string& path);

// The kinds of failure the program tells apart.
bool failure_is_out_of_handles(int code);     // no handle or file left in the system
bool failure_is_lock_conflict(int code);      // another program holds a lock or share
bool failure_is_disk_full(int code);          // no room, quota or size limit
bool failure_is_no_room_to_create(int code);  // no directory entry or inode for a new file
