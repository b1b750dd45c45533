// What the user reads of a picture that was not converted: a plain
// sentence on what the file is beside pubcvt's error line, and the line of
// NOT CONVERTED.txt that holds both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The sentence for a file called `name` of `size` bytes whose first bytes
// are `head` (up to 512 of them, `head_length`), or "" when its header says
// nothing wrong: empty, another kind of file, too short for a header, no
// ART header, no width, no rows, or rows missing at its end.
std::string plain_sentence(const std::string& name, const uint8_t* head, size_t head_length, uint64_t size);

// "FOLDER/NAME: ERROR; SENTENCE": the folder and name as shown, pubcvt's
// error line (its last line break taken off), the sentence when there is one.
std::string not_converted_line(const std::string& shown_path, const std::string& error, const std::string& sentence);

// NOT CONVERTED.txt's bytes: each line ended by CR LF.
std::string not_converted_text(const std::string* lines, size_t count);
