// The tests' one name for a run of bytes: a file, a row, a code stream.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;
