// Drive C: on this host: the directory named by ICOPIK_DRIVE_C, or the
// current directory. DOS names "c:\..." are found below it as DOS would
// find them: "\" and "/" separate components, ".." stops at the root, and
// each component matches exactly or else ignoring letter case.
#pragma once

#include <string>

// The extractor's one comparison of names ignoring ASCII letter case.
bool equal_ignoring_case(const std::string& a, const std::string& b);

// The host directory that plays the root of drive C:.
std::string drive_c_root();

// The host path for a name as the program forms it. Names that start with
// "c:\" (or "C:/") lie below the drive root; other names are used as they are.
std::string host_path(const std::string& dos_name);

// The current directory in DOS form below the drive root ("PM\OLD" for
// <root>/PM/OLD), empty at the root or outside it. False when the current
// directory cannot be read.
bool current_directory_below_root(std::string& relative);
