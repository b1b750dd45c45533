// Opening the ART file the way DOS would find it, and telling when the
// output would be the input itself.
#pragma once

#include <cstdio>
#include <string>

// Opens `name` for binary reading. When no file has that name, opens the
// regular file in the same directory whose name matches its last component
// ignoring ASCII letter case (the first such name in byte order). Returns
// null with errno set on failure.
FILE* open_input_file(const std::string& name);

// True when `output_name` already names the file open as `input` (the same
// device and inode, through any name or link). Leaves errno as it was.
bool is_same_file(FILE* input, const std::string& output_name);
