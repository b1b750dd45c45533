// What the user reads of a picture that was not converted, beside
// pubcvt's error line: a plain sentence on what the file is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The sentence for a file called `name` of `size` bytes whose first bytes
// are `head` (up to 512 of them, `head_length`), or "" when its header says
// nothing wrong: empty, another kind of file, too short for a header, no
// ART header, no width, no rows, or rows missing at its end.
std::string plain_sentence(const std::string& name, const uint8_t* head, size_t head_length, uint64_t size);
