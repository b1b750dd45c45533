#include "host/created_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// A file this run created, kept where a signal handler can read it.
struct CreatedFile {
  volatile sig_atomic_t live;  // set last, cleared first
  int handle;                  // -1 once closed
  char* path;
  dev_t device;
  ino_t inode;
  bool watched;
  off_t size;  // as the run last left a watched file
  struct timespec changed;
};
CreatedFile created_files[8];

CreatedFile* created_by(int handle) {
  if (handle < 0) return nullptr;
  for (CreatedFile& file : created_files)
    if (file.live && file.handle == handle) return &file;
  return nullptr;
}

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Only lstat and unlink: both may be called from a signal handler.
void remove_if_unchanged(CreatedFile& file) {
  file.live = 0;
  struct stat info;
  if (lstat(file.path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != file.device || info.st_ino != file.inode)
    return;
  if (file.watched && (info.st_size != file.size || !same_time(info.st_mtim, file.changed))) return;
  unlink(file.path);
}

}  // namespace

bool created_file_note(int handle, const std::string& path, bool watched) {
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  for (CreatedFile& file : created_files) {
    if (file.live) continue;
    free(file.path);
    file.path = strdup(path.c_str());
    if (file.path == nullptr) return false;
    file.handle = handle;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.watched = watched;
    file.size = info.st_size;
    file.changed = info.st_mtim;
    file.live = 1;
    return true;
  }
  return false;
}

void created_file_touched(int handle) {
  CreatedFile* file = created_by(handle);
  struct stat info;
  if (file == nullptr || fstat(handle, &info) != 0) return;
  file->size = info.st_size;
  file->changed = info.st_mtim;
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
