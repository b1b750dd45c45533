// Every text the extractor shows: the dialogue's lines and prompts, and
// the messages of its fatal report.
#pragma once

// Why a run ended through the fatal report; each cause has its one text.
enum class Fatal {
  FileNotFound,       // no "*.SDR" in C:\PM\, or no such directory
  DeviceUnavailable,  // the current directory cannot be read
  BadRecordNumber,    // below 1, beyond the listed icons, or past a 32-bit position
  DiskFull,           // a record not written whole
  PermissionDenied,   // a lock or share conflict
  PathFileAccess,     // refused, read-only, or not a regular file
  TooManyFiles,       // no handle or directory entry left
  InputPastEnd,       // the answers ran out, or the shape file ends inside the icon
  OutputIsInput,      // an output file is a file of the library read
};

const char* fatal_text(Fatal cause);

extern const char ICOPIK_USAGE[];  // what --help prints
extern const char NOTICE[];
extern const char FILE_PROMPT[];
extern const char ICON_PROMPT[];
extern const char REDO[];
extern const char NOT_FOUND_BEFORE[];  // "File " and the library path ...
extern const char NOT_FOUND_AFTER[];   // ... then " Does NOT EXIST"
extern const char WRITING[];           // followed by the icon's name
extern const char DRIVE_LINE_START[];  // the listing's first line: "C:\" and the current directory
extern const char DIRECTORY_MARK[];    // a listing entry that is a directory
extern const char FILE_MARK[];
extern const char BYTES_FREE[];     // after the number of free bytes
extern const char MODULE_SUFFIX[];  // after every fatal message
extern const char HIT_ANY_KEY[];
extern const char BREAK_TEXT[];
