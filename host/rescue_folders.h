// The folders a rescue works in: its private scratch folder, the output
// folders it makes, the files of a folder given to it, and the plain files
// it takes from what 7-Zip unpacked (never a link, never outside).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A new folder `parent`/PREFIX.XXXXXX that only this user may enter.
// Empty, with errno set, when it cannot be made.
std::string make_private_folder(const std::string& parent, const char* prefix);

// Makes the folder (its parents must be there). True when made; false with
// errno set (EEXIST when something has the name).
bool make_folder(const std::string& path);

// Removes `path` and everything below it, following no link.
void remove_tree(const std::string& path);

// The regular files below `folder`, as paths relative to it ("SUB/CAT.ART")
// sorted by byte; links are not followed. False when it cannot be read.
bool files_below(const std::string& folder, std::vector<std::string>& files);

// Whether `path` is a regular file reached through no link below `root`
// (itself no link either); its size in `size`.
bool plain_file_within(const std::string& root, const std::string& relative, uint64_t& size);

// Whether something has the name, and whether it is a folder (through links).
bool is_folder(const std::string& path);
