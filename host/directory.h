// Directory search, free space and the current directory on this host, for
// the drive C: icopik maps onto it.
#pragma once

#include <string>
#include <vector>

// The names in `directory` but "." and ".." (and on Windows the hidden and
// system entries), in no particular order. False when it cannot be read.
bool directory_names(const std::string& directory, std::vector<std::string>& names);

// Whether something (a link included, whatever it leads to) has this name.
bool name_exists(const std::string& path);

// Whether the name leads to a directory (through links).
bool is_directory(const std::string& path);

// Bytes free to this user on the file system holding `path`; 0 when unknown.
unsigned long long free_bytes(const std::string& path);

// The absolute name of `path` with every link resolved; empty when it cannot
// be found.
std::string resolved_path(const std::string& path);

// The current directory, absolute; false when it cannot be read (removed).
bool current_directory(std::string& path);

// What plays drive C: when ICOPIK_DRIVE_C names nothing: the current
// directory here ("."), the real C:\ on Windows.
std::string default_drive_c_root();

// Whether two of this host's names are one: byte for byte here, ignoring
// letter case on Windows.
bool names_match(const std::string& a, const std::string& b);

// The character that separates folders in this host's names: "/", or "\"
// on Windows.
extern const char HOST_SEPARATOR;
