// Paths of a disk as parts: how both 7-Zip's unpacked names and the names
// the rescue writes are made, and names compared ignoring letter case.
#pragma once

#include <string>
#include <vector>

// The parts of `path` between any of `separators`, those that say nothing
// or climb ("", ".", "..") dropped, each after `cleaned` (which may be
// null) has made it safe.
std::vector<std::string> path_parts(const std::string& path, const char* separators,
                                    std::string (*cleaned)(const std::string&));

// The parts joined by "/".
std::string joined_path(const std::vector<std::string>& parts);

// ASCII letters in lower case, the rest as it is.
std::string lower_ascii(const std::string& text);
