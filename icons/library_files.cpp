#include "icons/library_files.h"

#include <cerrno>
#include <cstring>

#include "converter/command_line.h"
#include "host/directory.h"
#include "host/picture_files.h"
#include "printmaster/icon_picture.h"

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool has_extension(const std::string& name, const char* extension) {
  const std::string found = name_extension(name);
  if (found.size() != strlen(extension) || name.size() <= found.size() + 1) return false;
  for (size_t i = 0; i < found.size(); ++i)
    if (ascii_lower(found[i]) != extension[i]) return false;
  return name[name.size() - found.size() - 1] == '.';
}

}  // namespace

bool names_a_shape_file(const std::string& name) { return has_extension(name, "shp"); }

namespace {

// The name without a last ".sdr" or ".shp" (in any case).
std::string library_stem(const std::string& name) {
  if (has_extension(name, "sdr") || has_extension(name, "shp")) return name.substr(0, name.size() - 4);
  return name;
}

constexpr uint64_t LAST_POSITION = 0x7FFFFFFF;  // the furthest a long seeks on every host

// Whole records in the file, read from its length, as far as a record can
// be sought; false when the length cannot be had (a folder, a file that
// cannot seek).
bool count_records(FILE* file, size_t length, uint32_t& count) {
  errno = 0;
  if (fseek(file, 0, SEEK_END) != 0) return false;
  const long size = ftell(file);
  if (size < 0) return false;
  const uint64_t whole = static_cast<uint64_t>(size) / length;
  count = static_cast<uint32_t>(whole < LAST_POSITION / length + 1 ? whole : LAST_POSITION / length + 1);
  return true;
}

// Opens one of the two files for reading with its buffer, or says why not.
LibraryFault open_part(const std::string& path, FILE*& file, char* buffer, uint32_t& count, size_t length,
                       LibraryFault missing) {
  errno = 0;
  if (is_directory(path)) {
    errno = EISDIR;
    return LibraryFault::Unreadable;
  }
  file = open_input_file(path);
  if (file == nullptr) return errno == ENOENT ? missing : LibraryFault::Unreadable;
  setvbuf(file, buffer, _IOFBF, STREAM_BUFFER_SIZE);
  return count_records(file, length, count) ? LibraryFault::None : LibraryFault::Unreadable;
}

bool read_at(FILE* file, uint64_t position, uint8_t* bytes, size_t count, size_t& got) {
  got = 0;
  if (position > LAST_POSITION || fseek(file, static_cast<long>(position), SEEK_SET) != 0) return false;
  got = fread(bytes, 1, count, file);
  return !ferror(file);
}

bool any_drawing(LibraryFiles& library) {
  uint8_t shape[SHAPE_RECORD_LENGTH];
  for (uint32_t k = 0; k < library.shape_count; ++k) {
    size_t got = 0;
    if (!read_at(library.shapes, uint64_t{k} * SHAPE_RECORD_LENGTH, shape, sizeof shape, got)) return false;
    if (icon_has_drawing(shape, got)) return true;
  }
  return false;
}

}  // namespace

LibraryFault open_library(const std::string& given, LibraryFiles& library, std::string& culprit) {
  const std::string stem = library_stem(host_file_name(given));
  library.base = file_part(stem);
  library.names_path = stem + ".SDR";
  library.shapes_path = stem + ".SHP";
  culprit = library.names_path;
  LibraryFault fault = open_part(library.names_path, library.names, library.names_buffer, library.icon_count,
                                 NAME_RECORD_LENGTH, LibraryFault::NoNames);
  if (fault != LibraryFault::None) return fault;
  if (library.icon_count == 0) return LibraryFault::Empty;
  culprit = library.shapes_path;
  fault = open_part(library.shapes_path, library.shapes, library.shapes_buffer, library.shape_count,
                    SHAPE_RECORD_LENGTH, LibraryFault::NoShapes);
  if (fault != LibraryFault::None) return fault;
  if (library.icon_count > library.shape_count) {
    library.ignored_names = library.icon_count - library.shape_count;
    library.icon_count = library.shape_count;
  }
  errno = 0;
  if (!any_drawing(library)) return ferror(library.shapes) ? LibraryFault::Unreadable : LibraryFault::NoDrawing;
  return LibraryFault::None;
}

bool read_icon(LibraryFiles& library, uint32_t number, IconNameRecord& name, uint8_t* shape, size_t& shape_length) {
  const uint64_t k = number - 1u;
  size_t got = 0;
  errno = 0;
  if (!read_at(library.names, k * NAME_RECORD_LENGTH, name.bytes, NAME_RECORD_LENGTH, got)) return false;
  return read_at(library.shapes, k * SHAPE_RECORD_LENGTH, shape, SHAPE_RECORD_LENGTH, shape_length);
}

void close_library(LibraryFiles& library) {
  if (library.names != nullptr) fclose(library.names);
  if (library.shapes != nullptr) fclose(library.shapes);
  library.names = library.shapes = nullptr;
}
