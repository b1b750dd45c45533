#include "host/created_files.h"

#include <io.h>
#include <windows.h>

#include "host/wide_text_windows.h"

namespace {

constexpr DWORD SHARES = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file this run created: its name and its identity (volume and file
// index; msvcrt's fstat gives every file inode 0).
struct CreatedFile {
  volatile LONG live = 0;
  int handle = -1;  // -1 once closed
  std::wstring path;
  DWORD volume = 0, index_high = 0, index_low = 0;
  bool watched = false;
  DWORD size_high = 0, size_low = 0;  // as the run last left a watched file
  FILETIME changed = {};
};
CreatedFile created_files[8];

CreatedFile* created_by(int handle) {
  if (handle < 0) return nullptr;
  for (CreatedFile& file : created_files)
    if (file.live && file.handle == handle) return &file;
  return nullptr;
}

bool information(int handle, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
  return file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool unchanged(const CreatedFile& created, const BY_HANDLE_FILE_INFORMATION& info) {
  if (info.dwVolumeSerialNumber != created.volume || info.nFileIndexHigh != created.index_high ||
      info.nFileIndexLow != created.index_low || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return false;
  return !created.watched || (info.nFileSizeHigh == created.size_high && info.nFileSizeLow == created.size_low &&
                              CompareFileTime(&info.ftLastWriteTime, &created.changed) == 0);
}

// The check and the deletion go through one handle, opened on the name
// itself and not where a link leads: nothing put at the name meanwhile can
// be deleted in the file's place.
void remove_if_unchanged(CreatedFile& created) {
  created.live = 0;
  const HANDLE file = CreateFileW(created.path.c_str(), DELETE | FILE_READ_ATTRIBUTES, SHARES, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info) && unchanged(created, info)) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
  }
  CloseHandle(file);
}

}  // namespace

bool created_file_note(int handle, const std::string& path, bool watched) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!information(handle, info)) return false;
  for (CreatedFile& slot : created_files) {
    if (slot.live) continue;
    slot.handle = handle;
    slot.path = widen(path);
    slot.volume = info.dwVolumeSerialNumber;
    slot.index_high = info.nFileIndexHigh;
    slot.index_low = info.nFileIndexLow;
    slot.watched = watched;
    slot.size_high = info.nFileSizeHigh;
    slot.size_low = info.nFileSizeLow;
    slot.changed = info.ftLastWriteTime;
    slot.live = 1;
    return true;
  }
  return false;
}

void created_file_touched(int handle) {
  CreatedFile* file = created_by(handle);
  BY_HANDLE_FILE_INFORMATION info;
  if (file == nullptr || !information(handle, info)) return;
  file->size_high = info.nFileSizeHigh;
  file->size_low = info.nFileSizeLow;
  file->changed = info.ftLastWriteTime;
}

void created_file_closed(int handle) {
  if (CreatedFile* file = created_by(handle)) file->handle = -1;
}

void created_file_keep(int handle) {
  if (CreatedFile* file = created_by(handle)) file->live = 0;
}

void created_file_remove(int handle) {
  if (CreatedFile* file = created_by(handle)) remove_if_unchanged(*file);
}

void created_files_keep() {
  for (CreatedFile& file : created_files) file.live = 0;
}

void created_files_remove() {
  for (CreatedFile& file : created_files)
    if (file.live) remove_if_unchanged(file);
}
