// A PrintMaster library read as pictures: its two files found beside each
// other from either name, its icons counted as icopik lists them (the whole
// name records), and one icon's name and shape read at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/conversion_job.h"
#include "printmaster/records.h"

struct LibraryFiles {
  std::string base;         // the library's name: the file part without .SDR or .SHP
  std::string names_path;   // NAME.SDR as found
  std::string shapes_path;  // NAME.SHP as found
  FILE* names = nullptr;
  FILE* shapes = nullptr;
  char names_buffer[STREAM_BUFFER_SIZE];
  char shapes_buffer[STREAM_BUFFER_SIZE];
  uint32_t icon_count = 0;     // whole name records with a shape record beside them
  uint32_t shape_count = 0;    // whole shape records
  uint32_t ignored_names = 0;  // name records past the last shape record
};

// Why a library cannot be read as pictures.
enum class LibraryFault {
  None,
  Unreadable,  // a file that cannot be opened or read (errno holds why)
  NoNames,     // the name file is missing
  NoShapes,    // the shape file is missing
  Empty,       // the name file holds no whole record
  NoDrawing,   // no shape record of the library has PrintMaster's shape head
};

// Opens the library that `given` names: NAME.SDR, NAME.SHP or NAME alone,
// the other file beside it (its extension in either case, as DOS finds
// it). On a fault `culprit` is the file to blame. Only the records a
// stream can seek to count (2 GB of each file).
LibraryFault open_library(const std::string& given, LibraryFiles& library, std::string& culprit);

// Reads icon `number` (1 to icon_count): its name record and as much of its
// shape record as the shape file holds (`shape_length` bytes, 0 to 577).
// False with errno set when a file cannot be read.
bool read_icon(LibraryFiles& library, uint32_t number, IconNameRecord& name, uint8_t* shape, size_t& shape_length);

void close_library(LibraryFiles& library);

// Whether the name ends in ".shp" (in any case), as a shape file's does.
bool names_a_shape_file(const std::string& name);
